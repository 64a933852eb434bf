#pragma once

#include <dlfcn.h>

namespace shared_signin {

// Sets `entry` to the function `name` of `library`, a handle from dlopen; false, and null,
// when the library has no such function.
template <class Function>
bool find_entry_point(void* library, const char* name, Function& entry) {
  void* found = ::dlsym(library, name);
  entry = reinterpret_cast<Function>(found);
  return found != nullptr;
}

}  // namespace shared_signin
