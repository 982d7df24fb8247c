# The wizard's GUI-free core, the builder, the platform's paths and the Qt tests of the pages
# that reach the platform layer, built for Windows from the Linux tests' own sources
# (tests/unit, tests/gui, tests/support); the Linux build runs them under Wine
# (WineCoreTests.cmake, which lists their names). What only POSIX has (FIFOs, signals,
# permissions, lvbuild's process) is left out by the sources themselves.
set(tests ${PROJECT_SOURCE_DIR}/tests)

# The fixtures made in code; the process launcher, the X screen and SDL's reader stay Linux's.
add_library(lvtestsupport STATIC ${tests}/support/Fixtures.cpp ${tests}/support/WavFixtures.cpp)
lumivane_public_headers(lvtestsupport tests)
target_link_libraries(lvtestsupport PUBLIC lvshowfile JPEG::JPEG)

function(lv_windows_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM T_SOURCES PREPEND ${tests}/unit/)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} lvtestsupport GTest::gtest GTest::gtest_main)
endfunction()

lv_windows_unit_test(unit_platform SOURCES PathsTest.cpp LIBS lvplatform)
lv_windows_unit_test(unit_slidelist SOURCES SlideListTest.cpp LIBS lvwizardcore)
lv_windows_unit_test(unit_preview SOURCES PropTest.cpp PreviewJpegTest.cpp LIBS lvwizardcore)
lv_windows_unit_test(unit_builder SOURCES BuilderLayoutTest.cpp BuilderFailureTest.cpp BuilderRebuildTest.cpp
                     LIBS lvbuilder)
lv_windows_unit_test(unit_slideargs SOURCES SlideArgsTest.cpp LIBS lvbuilder)
lv_windows_unit_test(unit_showheader SOURCES ShowHeaderTest.cpp LIBS lvshowfile)
lv_windows_unit_test(unit_showpath SOURCES ShowPathTest.cpp LIBS lvbuilder)

if(NOT LUMIVANE_WITH_GUI)
  return()
endif()

# The Qt tests link Qt's minimal platform besides the windows one, and run on it: they need no
# screen.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
function(lv_windows_gui_test name source)
  add_executable(${name} ${tests}/gui/${source})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_compile_definitions(${name} PRIVATE
    "LUMIVANE_VERSION_CAPTION=\"v${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR} (${LUMIVANE_RELEASE_DATE})\"")
  target_link_libraries(${name} PRIVATE lvwizardui lvtestsupport Qt6::Test)
  qt_import_plugins(${name} INCLUDE Qt6::QMinimalIntegrationPlugin)
endfunction()

lv_windows_gui_test(gui_shell ShellTest.cpp)
lv_windows_gui_test(gui_photos PhotosTest.cpp)
lv_windows_gui_test(gui_compiler CompilerTest.cpp)
# The walk builds a real show from the install folder, which Wine shows as drive Z:.
lv_windows_gui_test(gui_wizardflow WizardFlowTest.cpp)
target_compile_definitions(gui_wizardflow PRIVATE
                           LUMIVANE_INSTALL_FOLDER="Z:${LUMIVANE_INSTALL_DIR}/")
add_dependencies(gui_wizardflow Lumivane.scr lvlinkfiles)
