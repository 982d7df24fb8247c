// The single-instance rule on Windows: a show runs already when a window of the show's class
// exists.
#include "runtime/SingleInstance.h"
#include "runtime/Names.h"
#include "runtime/windows/Win32.h"

namespace lv::runtime {

SingleInstance::SingleInstance() : taken_(::FindWindowA(kWindowClass, nullptr) != nullptr) {}

SingleInstance::~SingleInstance() = default;

// One show at a time covers every monitor: no other show shares its sound.
bool SingleInstance::ClaimSound() {
  return true;
}

}  // namespace lv::runtime
