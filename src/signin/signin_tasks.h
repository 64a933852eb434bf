#pragma once

#include <expected>
#include <filesystem>
#include <string>

// The blocking work of the sign-in page commands; each builds its own context, takes
// the device lock where it changes the record, and writes one log line. Failures are
// status words. Blocking pool only.

// Mints a ticket with the page's access token, redeems it and stores the session.
std::expected<void, std::string> mint_task(const std::filesystem::path& folder, const std::string& access);
// Redeems a ticket the page obtained itself and stores the session.
std::expected<void, std::string> adopt_task(const std::filesystem::path& folder, const std::string& ticket);
// Ends the shared sign-in; true when a valid record existed.
std::expected<bool, std::string> forget_task(const std::filesystem::path& folder);
