#include "net/os_error_text.h"

#include <cstring>

namespace shared_signin {

std::string os_error_text(int error_number) {
  // strerror_r (GNU form) is thread-safe; strerror is not, and the lock may be taken on
  // several threads at once.
  char buffer[256];
  const char* message = strerror_r(error_number, buffer, sizeof buffer);
  return std::string(message) + " (os error " + std::to_string(error_number) + ")";
}

}  // namespace shared_signin
