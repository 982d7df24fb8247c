# Fills an install folder with the files of the install manifest: those copied from the
# source tree, the link files written for the folder they live in, the help page, and, given
# FROM (a built install folder or a copy of one), the programs. Given MAN1, the manual pages
# go there; given MIME, the MIME packages. scripts/install fills new, empty folders with it and renames each file onto its
# place from there; FINAL then names the folder the files end up in, which the link files
# point into (DEST when not given). PACKAGE fills the folder of the Debian package, which the
# package manager removes: without the uninstaller, and the help page says how to remove it.
#   cmake -DDEST=FOLDER [-DFINAL=FOLDER] [-DFROM=FOLDER] [-DMAN1=FOLDER] [-DMIME=FOLDER] [-DPACKAGE=ON]
#         -P cmake/FillInstallFolder.cmake
if(NOT DEST)
  message(FATAL_ERROR "FillInstallFolder: DEST (the install folder) is required")
endif()
get_filename_component(source_tree "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/InstallManifest.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/FileUrl.cmake)
get_filename_component(folder "${DEST}" ABSOLUTE)
set(final "${folder}")
if(FINAL)
  get_filename_component(final "${FINAL}" ABSOLUTE)
endif()

if(FROM)
  lumivane_manifest(programs KIND program)
  lumivane_manifest(uninstaller KIND uninstaller)
  if(PACKAGE)
    set(uninstaller)
  endif()
  foreach(program IN LISTS programs uninstaller)
    if(NOT EXISTS "${FROM}/${program}" OR IS_DIRECTORY "${FROM}/${program}")
      message(FATAL_ERROR "install: ${FROM}/${program} is missing: build first")
    endif()
  endforeach()
  file(MAKE_DIRECTORY "${folder}")
  foreach(program IN LISTS programs uninstaller)
    file(COPY_FILE "${FROM}/${program}" "${folder}/${program}")
  endforeach()
endif()

# write_files(<kind> <how>): the manifest's files of that kind, each written from its source
# in the source tree by configure_file, COPYONLY as they are or @ONLY as templates.
function(write_files kind how)
  lumivane_manifest(names KIND ${kind})
  foreach(name IN LISTS names)
    lumivane_manifest_source(${name} path)
    configure_file("${source_tree}/${path}" "${folder}/${name}" ${how})
  endforeach()
endfunction()

write_files(copy COPYONLY)

# The folder the files live in as the path of a file:// URL.
set(LINK_FOLDER "${final}/")
foreach(escape IN LISTS LUMIVANE_URL_ESCAPES)
  string(REGEX MATCH "^(.)=(.*)$" _ "${escape}")
  string(REPLACE "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" LINK_FOLDER "${LINK_FOLDER}")
endforeach()
write_files(link @ONLY)

# The help page, with the way this install is removed.
if(PACKAGE)
  string(CONCAT REMOVAL "Remove the <code>lumivane</code> package with your package manager, "
                        "for example <code>sudo apt remove lumivane</code>.")
else()
  set(REMOVAL "Run <i>Uninstall</i> from the Lumivane menu folder.")
endif()
write_files(help @ONLY)

# copy_sources(<folder> <names>...): each name copied from its source into folder.
function(copy_sources folder)
  file(MAKE_DIRECTORY "${folder}")
  foreach(name IN LISTS ARGN)
    lumivane_manifest_source(${name} path)
    file(COPY_FILE "${source_tree}/${path}" "${folder}/${name}")
  endforeach()
endfunction()
if(MAN1)
  lumivane_manual_pages(pages)
  copy_sources("${MAN1}" ${pages})
endif()
if(MIME)
  lumivane_mime_packages(packages)
  copy_sources("${MIME}" ${packages})
endif()
