# The whole Windows product's checks, run by the Linux build that builds it (given
# LUMIVANE_QT_WIN64_PREFIX): the Windows programs and the installer as files, and the installer
# installing under 64-bit Wine.

# windows_manifest(): the names of the Windows install manifest, as the Windows build has them:
# windows_files, windows_links, windows_runtime, windows_uninstaller and windows_menu (each menu
# entry with the file it opens, ENTRY=FILE).
function(windows_manifest)
  set(LUMIVANE_WINDOWS_MANIFEST ON)
  include(${PROJECT_SOURCE_DIR}/cmake/InstallManifest.cmake)
  lumivane_manifest(windows_files)
  lumivane_manifest(windows_links KIND link)
  lumivane_manifest_name(kWindowsRuntimeFile windows_runtime)
  lumivane_manifest(windows_uninstaller KIND uninstaller)
  list(TRANSFORM LUMIVANE_MENU_ENTRIES REPLACE "^([^=]+)=[^:]+:([^:]+):.*$" "\\1=\\2"
       OUTPUT_VARIABLE windows_menu)
  foreach(var IN ITEMS windows_files windows_links windows_runtime windows_uninstaller windows_menu)
    set(${var} "${${var}}" PARENT_SCOPE)
  endforeach()
endfunction()
windows_manifest()

# Each Windows program of the install folder, and the installer: the DLLs it imports, its
# version resource.
set(folder ${LUMIVANE_WINDOWS_BUILD}/Lumivane-win64)
add_test(NAME e2e_windows_programs
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-programs ${folder}
                 ${folder}/lvWizard.exe "${LUMIVANE_WIZARD_DESCRIPTION}" ${PROJECT_VERSION}
                 ${folder}/${windows_runtime} "${LUMIVANE_RUNTIME_DESCRIPTION}" ${PROJECT_VERSION}
                 ${folder}/${windows_uninstaller} "${LUMIVANE_UNINSTALLER_DESCRIPTION}"
                 ${LUMIVANE_UNINSTALLER_VERSION}
                 ${LUMIVANE_INSTALLER} "${LUMIVANE_INSTALLER_DESCRIPTION}" ${PROJECT_VERSION})

# The installer, silent, into its default folder and into one given with /D=; and cancelled
# while the wizard it would replace runs.
add_test(NAME e2e_installer_wine
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/../e2e/with-xvfb ${CMAKE_CURRENT_LIST_DIR}/run-under-wine
                 ${CMAKE_CURRENT_LIST_DIR}/install-wine ${LUMIVANE_INSTALLER}
                 ${LUMIVANE_WINDOWS_BUILD}/tests/windows/box_facts.exe ${LUMIVANE_UNINSTALL_KEY} ${windows_uninstaller} --files ${windows_files}
                 --menu ${windows_menu} --links ${windows_links})
set_tests_properties(e2e_installer_wine PROPERTIES LABELS wine)
