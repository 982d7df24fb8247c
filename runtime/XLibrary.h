// Functions of the X libraries, loaded at run time as SDL loads them, so the runtime needs
// none of them to start.
#pragma once

#include <dlfcn.h>

namespace lv::runtime {

// A function of a library loaded for the life of the program; null where either is missing.
template <typename Function>
Function* LoadX(const char* library, const char* name) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_GLOBAL);
  return handle == nullptr ? nullptr : reinterpret_cast<Function*>(dlsym(handle, name));
}

}  // namespace lv::runtime
