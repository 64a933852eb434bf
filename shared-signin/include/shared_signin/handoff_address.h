#pragma once

#include <string>
#include <string_view>

namespace shared_signin {

// The browser hand-off address: base + "/api/sso/session?ticket=" + encoded ticket +
// "&next=" + encoded next path.
std::string handoff_url(std::string_view base_address, std::string_view ticket, std::string_view next);

// Keeps ASCII letters, digits and "-._~"; every other byte becomes %XX (upper case).
std::string percent_encode(std::string_view text);

// The path, query and fragment of an address, with one leading slash; "/" when none.
std::string next_path(std::string_view address);

}  // namespace shared_signin
