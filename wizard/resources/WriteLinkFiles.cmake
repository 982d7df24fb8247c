# Fills an install folder with the licence page, the help page, the link files and their
# pictures. The help links point into that same folder, so they are written for it:
#   cmake -DDEST=/path/to/install/folder -P WriteLinkFiles.cmake
if(NOT DEST)
  message(FATAL_ERROR "WriteLinkFiles: DEST (the install folder) is required")
endif()
get_filename_component(folder "${DEST}" ABSOLUTE)
set(here ${CMAKE_CURRENT_LIST_DIR})

file(COPY ${here}/links/License.htm ${here}/links/Readme.htm ${here}/links/Tellf.url
          ${here}/pictures/lv.gif ${here}/pictures/lvLogo.gif
     DESTINATION ${folder})

# The folder as the path of a file:// URL: characters that would end or change the path are
# escaped ('%' first).
set(LINK_FOLDER "${folder}/")
foreach(pair "%;%25" " ;%20" "#;%23" "?;%3F")
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(REPLACE "${from}" "${to}" LINK_FOLDER "${LINK_FOLDER}")
endforeach()
foreach(link Lumivanehp Support Reportb)
  configure_file(${here}/links/${link}.url.in ${folder}/${link}.url @ONLY)
endforeach()
