# lumivane_version_resource(<target> <description> <version>): the version resource of a
# Windows program, with the product's name and version beside its own description and version.
function(lumivane_version_resource target description version)
  set(RC_DESCRIPTION "${description}")
  set(RC_VERSION "${version}")
  string(REPLACE "." "," RC_VERSION_NUMBERS "${version}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
