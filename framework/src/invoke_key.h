#pragma once

#include <string>
#include <string_view>

namespace framework {

// 128 random bits from the operating system, as 32 hexadecimal digits; aborts if none can be had.
std::string new_invoke_key();

// Compares in time independent of where the texts first differ.
bool invoke_key_matches(std::string_view expected, std::string_view given);

}  // namespace framework
