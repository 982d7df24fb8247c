# libjpeg-turbo, as two targets: JPEG::JPEG for the wizard and the tests, JPEG::static for the
# runtime, which links it statically. On Linux Debian's; on Windows the static build that
# scripts/setup makes (LUMIVANE_JPEG_WIN64_PREFIX), for both.
if(WIN32)
  if(NOT LUMIVANE_JPEG_WIN64_PREFIX OR NOT EXISTS ${LUMIVANE_JPEG_WIN64_PREFIX}/lib/libjpeg.a)
    message(FATAL_ERROR "LUMIVANE_JPEG_WIN64_PREFIX must name the libjpeg-turbo for Windows that scripts/setup builds")
  endif()
  set(static_jpeg ${LUMIVANE_JPEG_WIN64_PREFIX}/lib/libjpeg.a)
  add_library(JPEG::JPEG STATIC IMPORTED)
  set_target_properties(JPEG::JPEG PROPERTIES
    IMPORTED_LOCATION ${static_jpeg}
    INTERFACE_INCLUDE_DIRECTORIES ${LUMIVANE_JPEG_WIN64_PREFIX}/include)
else()
  find_package(JPEG REQUIRED)
  find_library(static_jpeg NAMES libjpeg.a REQUIRED)
endif()
add_library(JPEG::static STATIC IMPORTED)
set_target_properties(JPEG::static PROPERTIES
  IMPORTED_LOCATION ${static_jpeg}
  INTERFACE_INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:JPEG::JPEG,INTERFACE_INCLUDE_DIRECTORIES>")
