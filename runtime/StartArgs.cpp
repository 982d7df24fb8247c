#include "runtime/StartArgs.h"

namespace lv::runtime {

bool IsPreviewStart(int argc, const char* const* argv) {
  if (argc < 2 || argv[1] == nullptr) return false;
  const char* arg = argv[1];
  return (arg[0] == '/' || arg[0] == '-') && (arg[1] == 'p' || arg[1] == 'P') &&
         (arg[2] == '\0' || arg[2] == ':');
}

}  // namespace lv::runtime
