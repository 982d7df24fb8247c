// A photo's own file read as a show file whose one photo starts at its first byte: what the
// runtime's benchmarks load.
#pragma once

#include <sys/stat.h>

#include <string>

#include "runtime/Payload.h"

namespace lv::bench {

// The screen the runtime's figures are taken for.
inline constexpr runtime::TScreenSize kScreen{1920, 1080};

inline runtime::TShowState PhotoAsShow(const std::string& photo, bool fit, std::uint32_t& size) {
  runtime::TShowState show;
  show.FitToScreen = fit;
  show.File = runtime::ShowFileReader(photo);
  struct stat status {};
  size = ::stat(photo.c_str(), &status) == 0 ? static_cast<std::uint32_t>(status.st_size) : 0;
  return show;
}

}  // namespace lv::bench
