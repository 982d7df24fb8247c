// The runtime's fixed names, the same in every show file on every system.
#pragma once

namespace lv::runtime {

// The window class of the show's window: also the single-instance key every show shares.
inline constexpr const char* kWindowClass = "LumivaneSS";
// The show window's title.
inline constexpr const char* kWindowTitle = "Corvantis Lumivane ScreenSaver";

}  // namespace lv::runtime
