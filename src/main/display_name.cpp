#include "main/display_name.h"

#include <array>
#include <cstdlib>

std::string user_interface_locale(const EnvironmentLookup& lookup) {
  static constexpr std::array kVariables{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : kVariables) {
    const char* value = lookup(name);
    if (value == nullptr) continue;
    std::string_view text(value);
    if (std::string_view(name) == "LANGUAGE") text = text.substr(0, text.find(':'));
    if (!text.empty()) return std::string(text);
  }
  return "C";
}

std::string display_name_for_locale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; "C" and "POSIX" fall through to English.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
  return language == "fa" ? "سانوو" : "Sanevo";
}

std::string product_display_name() {
  return display_name_for_locale(user_interface_locale([](const char* name) { return std::getenv(name); }));
}
