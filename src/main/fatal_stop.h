#pragma once

#include <string_view>

// Writes `message` and a line feed to standard error and ends the process at once.
[[noreturn]] void fatal_stop(std::string_view message);
