#include "main/fatal_stop.h"

#include <cstdio>
#include <cstdlib>

void fatal_stop(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}
