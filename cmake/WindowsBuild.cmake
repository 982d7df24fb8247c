# The Windows programs, built by the Linux build as its step lvwindows: this same project
# configured for Windows with the MinGW-w64 toolchain, in a folder of its own (ExternalProject).
# Each system's runtime also goes into the other's install folder, for shows made there for
# the other system; both copies are made here.
if(WIN32)
  # The whole product's folder carries the Linux build's runtime.
  if(LUMIVANE_WITH_GUI)
    if(NOT EXISTS "${LUMIVANE_LINUX_RUNTIME}")
      message(FATAL_ERROR "LUMIVANE_LINUX_RUNTIME must name the Linux build's runtime")
    endif()
    lumivane_manifest_name(kLinuxRuntimeFile linux_runtime_name)
    set(linux_runtime ${LUMIVANE_INSTALL_DIR}/${linux_runtime_name})
    add_custom_command(OUTPUT ${linux_runtime}
      COMMAND ${CMAKE_COMMAND} -E copy ${LUMIVANE_LINUX_RUNTIME} ${linux_runtime}
      DEPENDS ${LUMIVANE_LINUX_RUNTIME}
      VERBATIM)
    add_custom_target(Lumivane-linux ALL DEPENDS ${linux_runtime})
  endif()
  return()
endif()

# The Linux runtime and the stamp tool come first, since the Windows build stamps its runtime
# with the tool and copies the Linux runtime into the Windows install folder; the Windows
# runtime then comes back into the Linux install folder as Lumivane-win64.scr, checked again
# like the Linux runtime. Nothing changes that file after the stamp.
include(ExternalProject)
set(LUMIVANE_WINDOWS_BUILD ${CMAKE_BINARY_DIR}/windows)
set(LUMIVANE_INSTALLER ${LUMIVANE_WINDOWS_BUILD}/${LUMIVANE_INSTALLER_NAME} CACHE INTERNAL
    "The Windows installer, made by the Windows build next to its install folder")
lumivane_manifest_name(kLinuxRuntimeFile linux_runtime_name)
set(windows_runtime ${LUMIVANE_WINDOWS_BUILD}/Lumivane-win64/Lumivane.scr)
ExternalProject_Add(lvwindows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${LUMIVANE_WINDOWS_BUILD}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/MinGW-w64-x86_64.cmake
             -DCMAKE_BUILD_TYPE=Release
             -DLUMIVANE_JPEG_WIN64_PREFIX=${LUMIVANE_JPEG_WIN64_PREFIX}
             -DLUMIVANE_QT_WIN64_PREFIX=${LUMIVANE_QT_WIN64_PREFIX}
             -DLUMIVANE_LINUX_RUNTIME=${LUMIVANE_INSTALL_DIR}/${linux_runtime_name}
             -DLUMIVANE_STAMP_TOOL=$<TARGET_FILE:StampPayloadOffset>
             -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
             -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${windows_runtime})
add_dependencies(lvwindows Lumivane.scr StampPayloadOffset)

lumivane_manifest_name(kWindowsRuntimeFile windows_runtime_name)
set(LUMIVANE_WIN64_RUNTIME ${LUMIVANE_INSTALL_DIR}/${windows_runtime_name} CACHE INTERNAL
    "The Windows runtime in the install folder")
add_custom_command(OUTPUT ${LUMIVANE_WIN64_RUNTIME}
  COMMAND ${CMAKE_COMMAND} -E copy ${windows_runtime} ${LUMIVANE_WIN64_RUNTIME}
  COMMAND StampPayloadOffset --check ${LUMIVANE_WIN64_RUNTIME}
  DEPENDS ${windows_runtime} StampPayloadOffset
  VERBATIM)
add_custom_target(Lumivane-win64 ALL DEPENDS ${LUMIVANE_WIN64_RUNTIME})
add_dependencies(Lumivane-win64 lvwindows)
