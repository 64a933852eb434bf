#include "signin/shared_signin_switch.h"

#include <cstdlib>

#include "base/text.h"

bool shared_signin_enabled() {
  const char* value = std::getenv("TOVIK_SHARED_SIGNIN");
  if (value == nullptr) return true;
  // Trimming keeps invalid UTF-8 as it is, so a value that is not valid Unicode can
  // never come out as "0" and counts as on without a check of its own.
  return base::trim_white_space(value) != "0";
}
