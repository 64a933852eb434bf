#pragma once

#include <chrono>
#include <filesystem>

#include "shared_signin/shared_record.h"
#include "shared_signin/sso_client.h"

// What every sign-in operation is given, built afresh for it and owned by the thread
// that runs it.
struct SigninContext {
  shared_signin::VaultIds vault_ids;
  std::filesystem::path folder;
  std::chrono::milliseconds lock_timeout;
  shared_signin::SsoClient client;
};

// The fixed credential-store ids, `folder`, the 3 s lock time-out and a new client.
SigninContext make_signin_context(std::filesystem::path folder);
