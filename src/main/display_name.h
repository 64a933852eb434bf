#pragma once

#include <functional>
#include <string>
#include <string_view>

// Reads one environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The user's interface locale in GLib's order: the first entry of LANGUAGE, then
// LC_ALL, LC_MESSAGES and LANG, whichever is first set and not empty; "C" when none is.
std::string user_interface_locale(const EnvironmentLookup& lookup);

// "سانوو" when the locale's primary language is Persian ("fa"), otherwise "Sanevo".
std::string display_name_for_locale(std::string_view locale);

// `display_name` for the current user; reads the environment anew on every call.
std::string product_display_name();
