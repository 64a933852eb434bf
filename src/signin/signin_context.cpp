#include "signin/signin_context.h"

#include "shared_signin/device_lock.h"

SigninContext make_signin_context(std::filesystem::path folder) {
  return SigninContext{shared_signin::vault_ids(), std::move(folder), shared_signin::kLockTimeout,
                       shared_signin::http_client()};
}
