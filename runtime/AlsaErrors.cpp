/*
 * Loads alsa-lib at run time and swaps its error handler for one that does nothing, so its
 * messages are not printed; if the library or the symbol is missing, nothing changes.
 */
#include "runtime/AlsaErrors.h"

#include <dlfcn.h>

namespace lv::runtime {

namespace {

// alsa-lib's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
  // A static initialiser runs once, even with several threads calling; a failed attempt is not
  // repeated.
  static const bool installed = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return false;
    using SetHandler = int (*)(AlsaErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set != nullptr && set(IgnoreAlsaError) == 0;
  }();
  static_cast<void>(installed);
}

}  // namespace lv::runtime
