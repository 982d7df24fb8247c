// Paths and texts cross into the Windows API as UTF-16 and come back as UTF-8, the encoding
// every std::string of the programs holds on Windows.
#pragma once

#include <string>
#include <string_view>

namespace lv::platform {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace lv::platform
