#include "signin/sign_out.h"

#include "shared_signin/device_lock.h"
#include "shared_signin/record_store.h"
#include "shared_signin/signin_folder.h"

std::expected<bool, std::string> sign_out(SigninContext& context) {
  auto lock = shared_signin::acquire_device_lock(context.folder, context.lock_timeout);
  if (!lock) return std::unexpected(std::string("busy"));
  auto record = shared_signin::read_record(context.vault_ids);
  if (!record) return std::unexpected(std::string("no-vault"));
  bool had_record = record->has_value();
  if (had_record) shared_signin::log_out_everywhere(context.client, (*record)->refresh_token);
  // Deleted also when the entry held no valid record, so that nothing unreadable stays.
  if (!shared_signin::delete_record(context.vault_ids)) return std::unexpected(std::string("no-vault"));
  shared_signin::advance_signed_out_at(context.folder);
  return had_record;
}
