#pragma once

#include <string>
#include <vector>

// The start address: the first argument after the program's path, in its own letters,
// when it is an absolute "https" address on the panel's host; otherwise `panel_address`.
std::string choose_start_address(const std::vector<std::string>& args);
