# lumivane_public_headers(<target> <folder> [PRIVATE]): the headers in <folder> (a path from the
# source root) are the ones <target> exports. Whoever links <target> includes them by their path
# from the source root ("<folder>/Name.h") and reaches no other folder of the source tree
# through it. With PRIVATE only <target> itself sees them (tests, fuzz targets, benchmarks).
# A folder in the build tree per target holds a link to <folder> and is the include path.
function(lumivane_public_headers target folder)
  set(scope PUBLIC)
  if(ARGV2 STREQUAL "PRIVATE")
    set(scope PRIVATE)
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
