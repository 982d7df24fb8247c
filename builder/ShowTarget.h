// The desktop a show file plays on, which decides the runtime copied as its head. Both
// runtimes lie in the install folder; the header, the order and the photos after them are
// the same bytes for either.
#pragma once

#include <optional>
#include <string_view>

#include "InstallNames.h"

namespace lv {

enum class ShowTarget { ThisDesktop, Windows };

// The runtime's file name in the install folder.
constexpr const char* RuntimeFileName(ShowTarget target) {
  return target == ShowTarget::Windows ? names::kWindowsRuntimeFile : names::kRuntimeFile;
}

// "linux" or "windows", as lvbuild's --target takes them.
inline std::optional<ShowTarget> ShowTargetNamed(std::string_view name) {
  if (name == "linux") return ShowTarget::ThisDesktop;
  if (name == "windows") return ShowTarget::Windows;
  return std::nullopt;
}

}  // namespace lv
