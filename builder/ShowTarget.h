// The system a show file plays on, which decides the runtime copied as its head. Both
// runtimes lie in the install folder on either system; the header, the order and the photos
// after them are the same bytes for either.
#pragma once

#include <optional>
#include <string_view>

#include "InstallNames.h"

namespace lv {

enum class ShowTarget { Linux, Windows };

// The system these programs run on: where a preview plays and where Install works.
#ifdef _WIN32
inline constexpr ShowTarget kThisSystem = ShowTarget::Windows;
inline constexpr ShowTarget kOtherSystem = ShowTarget::Linux;
#else
inline constexpr ShowTarget kThisSystem = ShowTarget::Linux;
inline constexpr ShowTarget kOtherSystem = ShowTarget::Windows;
#endif

// The runtime's file name in the install folder.
constexpr const char* RuntimeFileName(ShowTarget target) {
  return target == ShowTarget::Windows ? names::kWindowsRuntimeFile : names::kLinuxRuntimeFile;
}

// "linux" or "windows", as lvbuild's --target takes them.
inline std::optional<ShowTarget> ShowTargetNamed(std::string_view name) {
  if (name == "linux") return ShowTarget::Linux;
  if (name == "windows") return ShowTarget::Windows;
  return std::nullopt;
}

}  // namespace lv
