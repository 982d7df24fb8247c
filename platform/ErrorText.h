// A failure in the system's own words, for the messages the user reads: the wording of the
// system the program runs on, in its language where it has one.
#pragma once

#include <string>

namespace lv::platform {

// The text for the errno value error, in UTF-8 and without a line break: on Linux the C
// library's (strerror); on Windows the system's message table's for the Windows error that the
// value stands for, or the C runtime's where it stands for none.
std::string ErrorText(int error);

}  // namespace lv::platform
