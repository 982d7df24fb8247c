// The arguments with which Windows starts a screen saver: "/s" to run it, "/c" to configure
// it, and "/p HANDLE" to draw it into the small preview monitor of the screen-saver settings.
// The Windows runtime runs the full-screen show for every start except the preview, where a
// full-screen window would cover the settings dialog; the Linux runtime reads no arguments.
#pragma once

namespace lv::runtime {

// True when the first argument asks for the preview monitor: "/p" or "-p" in any case,
// alone or followed by ":" and the window handle ("/p:1234").
bool IsPreviewStart(int argc, const char* const* argv);

}  // namespace lv::runtime
