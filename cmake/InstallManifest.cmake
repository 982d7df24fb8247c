# Run as a script (cmake -P) too: with the project's policies.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)
endif()

# The files of the install folder, listed once. The build's install folder holds exactly
# these, scripts/install installs them (cmake/FillInstallFolder.cmake), and the uninstaller's
# name table is generated from them. In the order Uninstall deletes them: the product's nine
# files first, Readme.htm last. Each name comes with where it comes from:
#   program         built into the install folder by this build, copied as built
#   uninstaller     the same, but never among the names Uninstall deletes
#   copy:PATH       copied from PATH in the source tree
#   link:PATH       an Internet shortcut written from the template PATH in the source tree for
#                   the folder it lives in (its URL points into that folder)
#   help:PATH       the help page, written from the template PATH for the install it belongs
#                   to: @REMOVAL@ becomes how that install is removed (Uninstall, or the
#                   package manager for the Debian package, which has no uninstaller)
# A name the programs' code uses carries " as CONSTANT": the generated header InstallNames.h
# defines lv::names::CONSTANT as that name, so the code never spells it.
# Each system's install folder has its own programs (the Windows folder is also what its
# installer installs); a script run on Linux for the Windows folder sets
# LUMIVANE_WINDOWS_MANIFEST. Both folders hold both runtimes, each the head of shows for its
# own system, so either wizard makes shows for either system.
set(lumivane_pages_and_pictures
  "License.htm=copy:wizard/resources/links/License.htm as kLicensePage"
  "Tellf.url=copy:wizard/resources/links/Tellf.url as kTellFriendLink"
  "Lumivanehp.url=link:wizard/resources/links/Lumivanehp.url.in as kHomePageLink"
  "Support.url=link:wizard/resources/links/Support.url.in as kSupportLink"
  "Reportb.url=link:wizard/resources/links/Reportb.url.in as kReportBugLink"
  "lv.gif=copy:wizard/resources/pictures/lv.gif"
  "lvLogo.gif=copy:wizard/resources/pictures/lvLogo.gif"
)
set(lumivane_readme "Readme.htm=help:wizard/resources/links/Readme.htm")
if(WIN32 OR LUMIVANE_WINDOWS_MANIFEST)
  set(LUMIVANE_MANIFEST
    "lvWizard.exe=program"
    "Lumivane.scr=program as kWindowsRuntimeFile"
    ${lumivane_pages_and_pictures}
    "Lumivane-linux.scr=program as kLinuxRuntimeFile"
    ${lumivane_readme}
    "Uninstall.exe=uninstaller"
  )
else()
  set(LUMIVANE_MANIFEST
    "lvWizard=program as kWizardProgram"
    "Lumivane.scr=program as kLinuxRuntimeFile"
    ${lumivane_pages_and_pictures}
    "lvbuild=program"
    "lvsaver=program as kSaverProgram"
    "Lumivane-win64.scr=program as kWindowsRuntimeFile"
    ${lumivane_readme}
    "Uninstall=uninstaller"
  )
endif()

# What install puts outside the install folder, listed here once too. The menu entries in the
# product's menu folder, in the order Uninstall deletes them, each "NAME.EXT=WHAT:FILE:ICON"
# with NAME the entry's own Name (EXT: .desktop on Linux, .lnk, a shortcut, on Windows). WHAT
# is what it opens: "program" (FILE, a program of the install folder, its comment the
# description and version its file carries), "page:COMMENT" (FILE, a page of the install
# folder, in the desktop's browser) or, on Linux, "settings:COMMENT:TYPE" (the Screen Saver
# settings of FILE, the wizard, for a file of the MIME type TYPE: the entry a file manager
# offers to open a show with, kept out of the menu). ICON is a picture of the install folder
# or a name from the desktop's icon theme (on Windows the shortcut takes FILE's own icon). On
# Linux, the manual pages, each with its source, in the user's man1 folder, and the MIME types
# of shows (a shared-mime-info package, with its source) in the user's mime/packages folder.
if(WIN32 OR LUMIVANE_WINDOWS_MANIFEST)
  set(LUMIVANE_MENU_ENTRIES
    "Lumivane Wizard.lnk=program:lvWizard.exe:lvWizard.exe"
    "License.lnk=page:License.htm:License.htm:Lumivane license agreement"
    "Uninstall.lnk=program:Uninstall.exe:Uninstall.exe"
  )
  set(LUMIVANE_MANUAL_PAGES)
  set(LUMIVANE_MIME_PACKAGES)
else()
  set(LUMIVANE_MENU_ENTRIES
    "Lumivane Wizard.desktop=program:lvWizard:lv.gif"
    "License.desktop=page:License.htm:text-html:Lumivane license agreement"
    "Lumivane Screen Saver Settings.desktop=settings:lvWizard:lv.gif:Make a show your screen saver:application/x-lumivane-show"
    "Uninstall.desktop=program:Uninstall:lv.gif"
  )
  set(LUMIVANE_MANUAL_PAGES
    "lvWizard.1=wizard/lvWizard.1"
    "lvbuild.1=lvbuild/lvbuild.1"
    "lvsaver.1=saver/lvsaver.1"
  )
  set(LUMIVANE_MIME_PACKAGES "lumivane.xml=platform/linux/lumivane-mime.xml")
endif()

# The Debian package (scripts/package, cmake/PackageRoot.cmake) installs for every user:
# the install folder's files but the uninstaller in /usr/lib/lumivane/; on the PATH, as links
# in /usr/bin/, each program that has a manual page or a menu entry; the manual pages, the
# menu entries, the MIME types and the icon below in the system's own folders. The icon is a picture of the
# icon theme, "NAME=PATH" (PATH in the source tree); the package's menu entries name it
# wherever the entry's icon is a picture of the install folder.
set(LUMIVANE_THEME_ICON "lumivane=wizard/resources/pictures/lvWizard.png")

# lumivane_manifest(<names-var> [KIND <kind>] [DELETED]): the names of the manifest, in
# order; with KIND only those of that kind (program, uninstaller, copy, link or help); with
# DELETED only those Uninstall deletes (all but the uninstaller).
function(lumivane_manifest out)
  cmake_parse_arguments(M "DELETED" "KIND" "" ${ARGN})
  set(names)
  foreach(entry IN LISTS LUMIVANE_MANIFEST)
    string(REGEX MATCH "^([^=]+)=([^: ]+)" _ "${entry}")
    if((NOT M_KIND OR M_KIND STREQUAL CMAKE_MATCH_2) AND
       NOT (M_DELETED AND CMAKE_MATCH_2 STREQUAL "uninstaller"))
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# lumivane_menu_entries(<names-var>): the file names of the menu entries, in order.
function(lumivane_menu_entries out)
  list(TRANSFORM LUMIVANE_MENU_ENTRIES REPLACE "=.*$" "" OUTPUT_VARIABLE names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# lumivane_manual_pages(<names-var>): the names of the manual pages, in order.
function(lumivane_manual_pages out)
  list(TRANSFORM LUMIVANE_MANUAL_PAGES REPLACE "=.*$" "" OUTPUT_VARIABLE names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# lumivane_mime_packages(<names-var>): the names of the MIME packages.
function(lumivane_mime_packages out)
  list(TRANSFORM LUMIVANE_MIME_PACKAGES REPLACE "=.*$" "" OUTPUT_VARIABLE names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# lumivane_manifest_source(<name> <path-var>): where a copy, link or help entry, a manual
# page or a MIME package comes from.
function(lumivane_manifest_source name out)
  foreach(entry IN LISTS LUMIVANE_MANIFEST LUMIVANE_MANUAL_PAGES LUMIVANE_MIME_PACKAGES)
    string(REGEX MATCH "^([^=]+)=([^: ]+:)?([^ ]*)" _ "${entry}")
    if(CMAKE_MATCH_1 STREQUAL name)
      set(${out} "${CMAKE_MATCH_3}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "InstallManifest: ${name} has no source")
endfunction()

# lumivane_manifest_name(<CONSTANT> <name-var>): the name the code knows as CONSTANT.
function(lumivane_manifest_name constant out)
  foreach(entry IN LISTS LUMIVANE_MANIFEST)
    if(entry MATCHES "^([^=]+)=.* as ${constant}$")
      set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "InstallManifest: no name is known as ${constant}")
endfunction()

# lumivane_manifest_constants(<out>): the C++ definitions of the names the code uses, one
# "inline constexpr const char* CONSTANT = "NAME";" a line.
function(lumivane_manifest_constants out)
  set(lines)
  foreach(entry IN LISTS LUMIVANE_MANIFEST)
    if(entry MATCHES "^([^=]+)=.* as ([A-Za-z0-9_]+)$")
      string(APPEND lines "inline constexpr const char* ${CMAKE_MATCH_2} = \"${CMAKE_MATCH_1}\";\n")
    endif()
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# cmake -DPRINT=menu -P cmake/InstallManifest.cmake prints the menu entries for scripts/install,
# one a line: Name, what it opens (program, page or settings), its file, its icon, for a page
# or the settings its comment, and for the settings the MIME type, separated by tabs.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND PRINT STREQUAL "menu")
  foreach(entry IN LISTS LUMIVANE_MENU_ENTRIES)
    string(REGEX MATCH "^(.*)\\.desktop=([^:]+):([^:]+):([^:]+):?([^:]*):?(.*)$" _ "${entry}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo
                    "${CMAKE_MATCH_1}\t${CMAKE_MATCH_2}\t${CMAKE_MATCH_3}\t${CMAKE_MATCH_4}\t${CMAKE_MATCH_5}\t${CMAKE_MATCH_6}")
  endforeach()
endif()
