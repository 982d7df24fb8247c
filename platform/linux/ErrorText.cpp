// Failures in the C library's words.
#include "platform/ErrorText.h"

#include <cstring>

namespace lv::platform {

std::string ErrorText(int error) {
  return std::strerror(error);
}

}  // namespace lv::platform
