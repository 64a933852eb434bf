#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shared_signin {

// The one sign-in that every desktop shell of the platform of this user shares.
// Its JSON form is read and written by other shells too: it must not change.
struct SharedRecord {
  std::uint8_t v = 1;
  std::string user_id;
  std::string refresh_token;
  std::int64_t updated_at = 0;

  bool operator==(const SharedRecord&) const = default;
};

// Where the record lives in the credential store.
struct VaultIds {
  std::string service;
  std::string account;
};

VaultIds vault_ids();

// Wall-clock milliseconds since the Unix epoch; 0 before 1970.
std::int64_t now_ms();

bool is_valid_user_id(std::string_view user_id);
bool is_valid_refresh_token(std::string_view refresh_token);

// A fresh record stamped with `now_ms`, or none when either text breaks its rule.
std::optional<SharedRecord> shared_record_new(std::string_view user_id, std::string_view refresh_token);

// Compact JSON with the keys v, user_id, refresh_token, updated_at in that order.
std::string shared_record_to_json(const SharedRecord& record);

// The strict reader of a stored record (object or array form); none when the text is
// unreadable or the record fails validation.
std::optional<SharedRecord> parse_shared_record(std::string_view json_text);

}  // namespace shared_signin
