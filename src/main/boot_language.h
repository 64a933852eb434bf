#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app_context.h"

// The registry keys that may hold the installer's language, in the order they are read:
// "HKCU\Software\" + candidate + "\" + product name, the configured publisher first, then
// the identifier's second dot-separated part.
std::vector<std::string> installer_language_keys(const framework::AppConfig& config);

// What one `reg query` answer says: nothing when the next key should be tried, otherwise
// the boot language ("fa", "en", "ar", or "" for any other language).
std::optional<std::string> boot_language_from_reg_output(std::string_view stdout_bytes);

// Runs `reg` with the given arguments and gives its standard output, or nothing when it
// could not be started or waited for.
using RegRunner = std::function<std::optional<std::string>(const std::vector<std::string>& args)>;

std::string read_boot_language(const framework::AppConfig& config, const RegRunner& run_reg);

// Runs the system's `reg` program: standard input closed, both outputs captured, waited for.
std::optional<std::string> run_system_reg(const std::vector<std::string>& args);
