#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shared_signin {

// The folder every desktop shell of the platform of this user shares: TOVIK_SIGNIN_DIR,
// else "tovik-signin-" plus the hash of HOME under XDG_RUNTIME_DIR or the temporary
// folder. Reads the environment on every call and creates nothing.
std::filesystem::path signin_dir();

// "tovik-signin-" and eight lower-case hex digits of the 32-bit hash of `home` (the
// UTF-8 bytes of HOME; none when HOME is unset or not UTF-8).
std::string signin_folder_name(std::optional<std::string_view> home);

// The stamp of the latest sign-out in folder/"signed-out-at"; 0 on any failure.
std::int64_t read_signed_out_at(const std::filesystem::path& folder);

// The stamp text's value: optional sign and decimal digits inside Unicode white space;
// 0 for anything else.
std::int64_t parse_signed_out_at(std::string_view text);

// The stamp after `previous`: previous + 1 when that is later than `now`, else `now`.
std::int64_t next_signed_out_at(std::int64_t previous, std::int64_t now);

// Writes the next stamp to folder/"signed-out-at"; every failure is ignored.
void advance_signed_out_at(const std::filesystem::path& folder);

}  // namespace shared_signin
