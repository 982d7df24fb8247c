# The test programs that CoreTests.cmake makes for Windows from the Linux tests' sources, by
# name: the GoogleTest ones, and the Qt Test ones (made with the static Qt for Windows only).
# The Linux build lists them among the Windows build's byproducts and runs them under Wine
# (WineCoreTests.cmake).
set(LUMIVANE_WINDOWS_CORE_TESTS unit_platform unit_slidelist unit_preview unit_builder
                                unit_slideargs unit_showheader unit_showpath)
set(LUMIVANE_WINDOWS_QT_TESTS gui_shell gui_photos gui_compiler gui_wizardflow)

set(LUMIVANE_WINDOWS_CORE_TEST_PROGRAMS ${LUMIVANE_WINDOWS_CORE_TESTS})
if(LUMIVANE_QT_WIN64_PREFIX)
  list(APPEND LUMIVANE_WINDOWS_CORE_TEST_PROGRAMS ${LUMIVANE_WINDOWS_QT_TESTS})
endif()
list(TRANSFORM LUMIVANE_WINDOWS_CORE_TEST_PROGRAMS PREPEND ${LUMIVANE_WINDOWS_BUILD}/tests/windows/)
list(TRANSFORM LUMIVANE_WINDOWS_CORE_TEST_PROGRAMS APPEND .exe)
