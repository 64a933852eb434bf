#pragma once

#include <string>

namespace shared_signin {

// The display text of a system error: the system's message, " (os error ", the number, ")".
std::string os_error_text(int error_number);

}  // namespace shared_signin
