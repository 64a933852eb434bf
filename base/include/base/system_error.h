#pragma once

#include <string>

namespace base {

// The display text of a system error: the strerror message, " (os error ", the number, ")".
std::string system_error_text(int error_number);

}  // namespace base
