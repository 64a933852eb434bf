#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "shared_signin/shared_record.h"

namespace shared_signin {

// The credential-store entry of the shared record: the Secret Service's items with its
// `service` and `username` attributes, whatever other attributes they carry. Every
// failure carries the store's own text; a keyring that stays locked is a failure. Any
// thread; each call opens the entry afresh and takes no lock.

// The longest any one of the operations below waits, an unlock prompt included; past it
// the operation is cancelled and fails (a prompt still showing is left to the user, and
// once answered it serves the next call). An unlocked store answers in milliseconds; the
// bound only cuts short a locked keyring's prompt that nobody answers. It stays well
// below the 20 s after which other shells take the device lock for stale, which start-up
// (on the user-interface thread) and the page commands hold around these calls.
inline constexpr std::chrono::milliseconds kStoreTimeout{5000};

// A valid record, no record (missing entry or unreadable content), or a store failure.
// Of several items, the most recently modified one is read.
std::expected<std::optional<SharedRecord>, std::string> read_record(const VaultIds& ids);

// Replaces the entry's password with `json_text`: rewrites the most recently modified
// item and removes the others, or creates the item in the default collection when none
// exists.
std::expected<void, std::string> vault_write(const VaultIds& ids, std::string_view json_text);

// Removes every item of the entry; success also when there was none.
std::expected<void, std::string> delete_record(const VaultIds& ids);

}  // namespace shared_signin
