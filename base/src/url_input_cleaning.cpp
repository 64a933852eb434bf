#include "url_input_cleaning.h"

#include "url_utf8.h"

namespace base {
namespace {

bool is_c0_control_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool is_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string_view clean_url_input(std::string_view input, std::string& storage) {
  // The standard works on scalar values, so repair comes before anything is removed.
  if (!is_valid_utf8(input)) {
    storage.clear();
    append_utf8_repaired(storage, input);
    input = storage;
  }
  while (!input.empty() && is_c0_control_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_control_or_space(input.back())) input.remove_suffix(1);
  const bool has_tab_or_newline = input.find('\t') != std::string_view::npos ||
                                  input.find('\n') != std::string_view::npos ||
                                  input.find('\r') != std::string_view::npos;
  if (!has_tab_or_newline) return input;
  storage = without_tabs_and_newlines(input);
  return storage;
}

std::string without_tabs_and_newlines(std::string_view input) {
  std::string without;
  without.reserve(input.size());
  for (const char c : input) {
    if (!is_tab_or_newline(c)) without += c;
  }
  return without;
}

}  // namespace base
