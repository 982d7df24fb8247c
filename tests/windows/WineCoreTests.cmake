# The Windows build's tests of the wizard's core, the builder and the pages (CoreTests.cmake
# makes them from the Linux tests' sources; these are their names), each run under 64-bit Wine
# in a scratch prefix. Wine hands a Windows program a QT_ variable only when it is set as
# WINEQT_: the Qt tests get Qt's minimal platform with the system's fonts (no screen needed),
# and QtTest's report on the standard output instead of the debugger's channel, as no console
# is attached. Only with the static Qt for Windows, like the Windows product's other checks.
if(NOT LUMIVANE_QT_WIN64_PREFIX)
  return()
endif()
set(core_tests unit_platform unit_slidelist unit_preview unit_builder unit_slideargs
               unit_showheader unit_showpath)
set(qt_tests gui_shell gui_photos gui_compiler gui_wizardflow)
foreach(name IN LISTS core_tests qt_tests)
  add_test(NAME ${name}_wine
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-under-wine
                   ${LUMIVANE_WINDOWS_BUILD}/tests/windows/${name}.exe)
  set_tests_properties(${name}_wine PROPERTIES LABELS wine)
endforeach()
foreach(name IN LISTS qt_tests)
  set_tests_properties(${name}_wine PROPERTIES ENVIRONMENT
                       "WINEQT_QPA_PLATFORM=minimal:enable_fonts;WINEQT_FORCE_STDERR_LOGGING=1")
endforeach()
