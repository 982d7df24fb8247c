/*
 * Silences alsa-lib by installing a handler that does nothing.
 */
#include "runtime/linux/AlsaErrors.h"

#include "runtime/linux/Symbols.h"

namespace lv::runtime {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
  // The static makes repeated calls install it just once.
  static const bool installed =
      Alsa().Complete && Alsa().snd_lib_error_set_handler(IgnoreAlsaError) == 0;
  static_cast<void>(installed);
}

}  // namespace lv::runtime
