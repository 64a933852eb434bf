#include "base/system_error.h"

#include <cstring>

namespace base {

std::string system_error_text(int error_number) {
  // strerror_r (GNU form) is thread-safe; strerror is not.
  char buffer[256];
  const char* message = strerror_r(error_number, buffer, sizeof buffer);
  return std::string(message) + " (os error " + std::to_string(error_number) + ")";
}

}  // namespace base
