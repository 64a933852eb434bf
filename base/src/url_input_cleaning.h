#pragma once

#include <string>
#include <string_view>

namespace base {

// The parser's input as the URL Standard prepares it: leading and trailing C0
// controls and spaces stripped, every tab and newline removed, and each ill-formed
// UTF-8 sequence read as U+FFFD. Returns a view into input when nothing changes,
// otherwise into storage.
std::string_view clean_url_input(std::string_view input, std::string& storage);

// The input with every ASCII tab and newline removed, as the parser reads it.
std::string without_tabs_and_newlines(std::string_view input);

}  // namespace base
