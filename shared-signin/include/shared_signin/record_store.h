#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "shared_signin/shared_record.h"

namespace shared_signin {

// The credential-store entry of the shared record (the Secret Service, found by its
// `service` and `username` attributes). Every failure carries the store's own text.
// Any thread; each call opens the entry afresh and takes no lock.

// A valid record, no record (missing entry or unreadable content), or a store failure.
std::expected<std::optional<SharedRecord>, std::string> read_record(const VaultIds& ids);

// Replaces the entry's password with `json_text`.
std::expected<void, std::string> vault_write(const VaultIds& ids, std::string_view json_text);

// Removes the entry; success also when there was none.
std::expected<void, std::string> delete_record(const VaultIds& ids);

}  // namespace shared_signin
