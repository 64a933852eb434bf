#include "main/window_label.h"

namespace {

constexpr std::size_t kMaxLabelCharacters = 48;
constexpr std::string_view kDefaultLabel = "tovik-game";

bool is_label_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::string further_window_label(std::optional<std::string_view> requested) {
  std::string label;
  for (char c : requested.value_or("")) {
    if (label.size() == kMaxLabelCharacters) break;
    if (is_label_character(c)) label.push_back(c);
  }
  return label.empty() ? std::string(kDefaultLabel) : label;
}
