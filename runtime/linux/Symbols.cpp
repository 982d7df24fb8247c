#include "runtime/linux/Symbols.h"

#include <dlfcn.h>

namespace lv::runtime {
namespace {

template <typename Function>
void Find(void* library, const char* name, Function*& function, bool& complete) {
  function = library == nullptr ? nullptr : reinterpret_cast<Function*>(::dlsym(library, name));
  complete = complete && function != nullptr;
}

}  // namespace

// The table of one library, filled on the first call; a static local, so threads that ask at
// once see it filled once.
#define LV_FIND(name) Find(library, #name, table.name, table.Complete);
#define LV_TABLE(Table, Accessor, file, LIST)                 \
  const Table& Accessor() {                                   \
    static const Table loaded = [] {                          \
      Table table;                                            \
      void* library = ::dlopen(file, RTLD_NOW | RTLD_GLOBAL); \
      LIST(LV_FIND)                                           \
      return table;                                           \
    }();                                                      \
    return loaded;                                            \
  }

LV_TABLE(TX11, X11, "libX11.so.6", LV_X11_FUNCTIONS)
LV_TABLE(TXrandr, Xrandr, "libXrandr.so.2", LV_XRANDR_FUNCTIONS)
LV_TABLE(TXinerama, Xinerama, "libXinerama.so.1", LV_XINERAMA_FUNCTIONS)
LV_TABLE(TXss, Xss, "libXss.so.1", LV_XSS_FUNCTIONS)
LV_TABLE(TAlsa, Alsa, "libasound.so.2", LV_ALSA_FUNCTIONS)

}  // namespace lv::runtime
