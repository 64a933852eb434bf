#include "signin/start_handoff.h"

#include <expected>

#include "shared_signin/device_lock.h"
#include "shared_signin/handoff_address.h"
#include "shared_signin/record_store.h"
#include "shared_signin/signin_folder.h"
#include "signin/last_seen_signed_out_at.h"
#include "signin/shared_signin_switch.h"
#include "signin/signin_context.h"
#include "signin/signin_log.h"

namespace {

using shared_signin::ReplyError;

std::string_view start_reason(ReplyError error) { return error == ReplyError::refused ? "refused" : "offline"; }

// The hand-off address, or the reason the start goes without the shared sign-in. The
// lock is released when this returns, before anything is logged.
std::expected<std::string, std::string_view> shared_handoff(SigninContext& context, std::string_view start_address) {
  auto lock = shared_signin::acquire_device_lock(context.folder, context.lock_timeout);
  if (!lock) return std::unexpected("busy");
  auto stored = shared_signin::read_record(context.vault_ids);
  if (!stored) return std::unexpected("no-vault");
  if (!*stored) return std::unexpected("no-record");
  auto tokens = shared_signin::refresh_session(context.client, (*stored)->refresh_token);
  if (!tokens) {
    if (tokens.error() == ReplyError::refused) shared_signin::delete_record(context.vault_ids);
    return std::unexpected(start_reason(tokens.error()));
  }
  auto renewed = shared_signin::shared_record_new((*stored)->user_id, tokens->refresh_token);
  if (!renewed) return std::unexpected("no-vault");
  if (!shared_signin::vault_write(context.vault_ids, shared_signin::shared_record_to_json(*renewed)))
    return std::unexpected("no-vault");
  auto ticket = shared_signin::mint_ticket(context.client, tokens->access_token);
  if (!ticket) {
    if (ticket.error() == ReplyError::refused) shared_signin::delete_record(context.vault_ids);
    return std::unexpected(start_reason(ticket.error()));
  }
  return shared_signin::handoff_url(context.client.base_address(), *ticket, shared_signin::next_path(start_address));
}

}  // namespace

std::string start_handoff(std::string_view start_address) {
  if (!shared_signin_enabled()) {
    log_signin_line("start: off");
    return std::string(start_address);
  }
  SigninContext context = make_signin_context(shared_signin::signin_dir());
  // A sign-out made before this start is not one to act on.
  last_seen_signed_out_at.exchange(shared_signin::read_signed_out_at(context.folder));
  auto handoff = shared_handoff(context, start_address);
  if (!handoff) {
    log_signin_line("start: own sign-in (" + std::string(handoff.error()) + ")");
    return std::string(start_address);
  }
  log_signin_line("start: shared session \u2192 ticket hand-off");
  return *handoff;
}
