# Lays out the files of the Debian package under ROOT, as the install manifest lists them:
# the install folder /usr/lib/lumivane/ without the uninstaller (the package manager removes
# the package), links in /usr/bin/ to the programs a user starts by name (each that has a
# manual page or a menu entry), the manual pages compressed as Debian wants them, the menu
# entries, the MIME types of shows (shared-mime-info's trigger adds them to the system's
# database) and the icon of the icon theme. scripts/package adds the documents and the control
# data and builds the package.
#   cmake -DFROM=BUILT_INSTALL_FOLDER -DROOT=FOLDER -P cmake/PackageRoot.cmake
cmake_policy(VERSION 3.25)
foreach(var IN ITEMS FROM ROOT)
  if(NOT ${var})
    message(FATAL_ERROR "PackageRoot: ${var} is required")
  endif()
endforeach()
get_filename_component(source_tree "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/InstallManifest.cmake)
set(folder /usr/lib/lumivane)
set(man1 /usr/share/man/man1)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DFROM=${FROM} -DDEST=${ROOT}${folder} -DFINAL=${folder}
          -DMAN1=${ROOT}${man1} -DMIME=${ROOT}/usr/share/mime/packages -DPACKAGE=ON
          -P ${CMAKE_CURRENT_LIST_DIR}/FillInstallFolder.cmake
  COMMAND_ERROR_IS_FATAL ANY)

# The commands: the programs with a manual page of their name or a menu entry.
lumivane_manifest(programs KIND program)
lumivane_manual_pages(pages)
set(commands)
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9n ${ROOT}${man1}/${page} COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\\.[0-9]$" "" name "${page}")
  list(APPEND commands ${name})
endforeach()
foreach(entry IN LISTS LUMIVANE_MENU_ENTRIES)
  if(entry MATCHES "=program:([^:]+):")
    list(APPEND commands ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES commands)
file(MAKE_DIRECTORY ${ROOT}/usr/bin)
foreach(name IN LISTS commands)
  if(name IN_LIST programs)
    file(RELATIVE_PATH target /usr/bin ${folder}/${name})
    file(CREATE_LINK ${target} ${ROOT}/usr/bin/${name} SYMBOLIC)
  endif()
endforeach()

# The icon, in the folder of the icon theme for its size (read from the PNG's header).
string(REGEX MATCH "^([^=]+)=(.*)$" _ "${LUMIVANE_THEME_ICON}")
set(icon_name ${CMAKE_MATCH_1})
set(icon ${source_tree}/${CMAKE_MATCH_2})
file(READ ${icon} size HEX OFFSET 16 LIMIT 8)
string(SUBSTRING "${size}" 0 8 width)
string(SUBSTRING "${size}" 8 8 height)
math(EXPR width "0x${width}")
math(EXPR height "0x${height}")
set(icons ${ROOT}/usr/share/icons/hicolor/${width}x${height}/apps)
file(MAKE_DIRECTORY ${icons})
file(COPY_FILE ${icon} ${icons}/${icon_name}.png)

execute_process(
  COMMAND bash ${source_tree}/scripts/menu-entries --theme-icon ${icon_name}
          ${ROOT}/usr/share/applications/Lumivane ${ROOT}${folder} ${folder}
  COMMAND_ERROR_IS_FATAL ANY)
