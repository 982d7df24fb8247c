# lumivane_windows_resources(<target> <description> <version> [ICON_SIZES <pixels>...]
#                            [ICON_COLOURS <count>]): a Windows program's resources, in one
# resource script of its own (cmake/Program.rc.in):
#   its version   (cmake/Version.rc.in) its description and version beside the product's name
#                 and version, which Explorer shows in the file's properties;
#   its icon      the product's mark, cut from the about box's logo, on a rounded deep-blue
#                 tile: drawn with ImageMagick at the first of ICON_SIZES (48, 32 and 16 pixels
#                 unless told) and scaled to the others, in full colour with an alpha channel;
#                 ICON_COLOURS, for an icon of one size, puts it in a palette of that many
#                 colours;
#   its manifest  (cmake/Program.manifest.in) named after its description; sharp on every
#                 monitor at any scale: per-monitor DPI awareness, its second version where the
#                 system has it (Windows 10 1703 on), else the first ("true/pm", Windows 8.1
#                 on); and the system's current look for its controls and message boxes
#                 (Common Controls 6).
function(lumivane_windows_resources target description version)
  cmake_parse_arguments(RC "" "ICON_COLOURS" "ICON_SIZES" ${ARGN})
  if(NOT RC_ICON_SIZES)
    set(RC_ICON_SIZES 48 32 16)
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})

  set(RC_DESCRIPTION "${description}")
  set(RC_VERSION "${version}")
  string(REPLACE "." "," RC_VERSION_NUMBERS "${version}")
  string(REPLACE " " "." RC_ASSEMBLY_NAME "${description}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.rc.in ${base}-version.rc @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Program.manifest.in ${base}.manifest @ONLY)

  find_program(LUMIVANE_CONVERT convert REQUIRED)  # ImageMagick, from scripts/setup
  set(logo ${PROJECT_SOURCE_DIR}/wizard/resources/pictures/AboutLogo.jpg)
  list(GET RC_ICON_SIZES 0 size)
  math(EXPR edge "${size} - 1")
  math(EXPR corner "${size} * 3 / 16")
  list(JOIN RC_ICON_SIZES "," sizes)
  set(palette)
  if(RC_ICON_COLOURS)
    set(palette +dither -colors ${RC_ICON_COLOURS})
  endif()
  add_custom_command(OUTPUT ${base}.ico
    COMMAND ${LUMIVANE_CONVERT} ${logo} -gravity center -crop 92x70+0+0 +repage
            -background "#10279a" -extent 92x92 -resize ${size}x${size}
            ( -size ${size}x${size} xc:none -fill white
              -draw "roundrectangle 0,0 ${edge},${edge} ${corner},${corner}" )
            -compose CopyOpacity -composite ${palette} -define icon:auto-resize=${sizes}
            ${base}.ico
    DEPENDS ${logo}
    COMMENT "Drawing the icon of ${target}"
    VERBATIM)

  set(RC_ICON ${base}.ico)
  set(RC_MANIFEST ${base}.manifest)
  set(RC_VERSION_SCRIPT ${base}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Program.rc.in ${base}.rc @ONLY)
  set_source_files_properties(${base}.rc PROPERTIES
    OBJECT_DEPENDS "${RC_ICON};${RC_MANIFEST};${RC_VERSION_SCRIPT}")
  target_sources(${target} PRIVATE ${base}.rc)
endfunction()
