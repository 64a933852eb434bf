#pragma once

#include <string>
#include <vector>

namespace signin_test {

// The shared record's entry as any other program sees it, through secret-tool and the
// session bus's Secret Service (isolated.sh --keyring).

// Stores `text` as another program does: an item with the two attributes, in the
// default collection.
void store_with_secret_tool(const std::string& text);

// Stores `text` as earlier versions of the shared sign-in did: through a libsecret schema
// named `schema_name` (theirs was the service's name), which gives the item that schema
// name, so that the store does not take it for an item stored under another one.
void store_with_schema_name(const std::string& text, const std::string& schema_name);

// The secrets of every item with the entry's two attributes, as `secret-tool search
// --all` lists them (a locked item's secret is listed as empty).
std::vector<std::string> secrets_found_by_secret_tool();

// Locks the default collection (tests/support/lock_keyring.sh).
void lock_keyring();

// Notes which process answers for the Secret Service on the session bus; true when the
// same one still does (a daemon that ended would be started anew by the bus).
void note_keyring_daemon();
bool keyring_daemon_unchanged();

// True while an unlock prompt shows on the display (DISPLAY).
bool unlock_prompt_showing();

}  // namespace signin_test
