#include "signin/signin_tasks.h"

#include <optional>
#include <string_view>

#include "base/text.h"
#include "shared_signin/device_lock.h"
#include "shared_signin/record_store.h"
#include "shared_signin/shared_record.h"
#include "shared_signin/sso_client.h"
#include "signin/sign_out.h"
#include "signin/signin_context.h"
#include "signin/signin_log.h"

namespace {

std::unexpected<std::string> word(std::string_view text) { return std::unexpected(std::string(text)); }
std::unexpected<std::string> word(shared_signin::ReplyError error) {
  return word(shared_signin::reply_error_word(error));
}

// Under the device lock: the ticket (minted first when `access` is given) is redeemed
// and the session becomes the shared record. The entry changes only at the last step.
std::expected<void, std::string> store_session(SigninContext& context, std::optional<std::string_view> access,
                                               std::string_view ticket) {
  auto lock = shared_signin::acquire_device_lock(context.folder, context.lock_timeout);
  if (!lock) return word("busy");
  std::string minted;
  if (access) {
    auto made = shared_signin::mint_ticket(context.client, *access);
    if (!made) return word(made.error());
    minted = std::move(*made);
    ticket = minted;
  }
  const auto grant = shared_signin::redeem_ticket(context.client, ticket);
  if (!grant) return word(grant.error());
  const auto record = shared_signin::shared_record_new(grant->user_id, grant->refresh_token);
  if (!record) return word("no-vault");
  if (!shared_signin::vault_write(context.vault_ids, shared_signin::shared_record_to_json(*record))) {
    return word("no-vault");
  }
  return {};
}

// One log line for a store outcome, written after the lock is released.
std::expected<void, std::string> logged(std::string_view name, std::expected<void, std::string> outcome) {
  log_signin_line(std::string(name) + ": " + (outcome ? std::string("shared record written") : outcome.error()));
  return outcome;
}

}  // namespace

std::expected<void, std::string> mint_task(const std::filesystem::path& folder, const std::string& access) {
  SigninContext context = make_signin_context(folder);
  if (base::trim_white_space(access).empty()) return logged("mint", word("bad-token"));
  return logged("mint", store_session(context, access, {}));
}

std::expected<void, std::string> adopt_task(const std::filesystem::path& folder, const std::string& ticket) {
  SigninContext context = make_signin_context(folder);
  if (base::trim_white_space(ticket).empty()) return logged("adopt", word("bad-ticket"));
  return logged("adopt", store_session(context, std::nullopt, ticket));
}

std::expected<bool, std::string> forget_task(const std::filesystem::path& folder) {
  SigninContext context = make_signin_context(folder);
  const auto outcome = sign_out(context);
  if (!outcome) {
    log_signin_line("forget: " + outcome.error());
  } else {
    log_signin_line(*outcome ? "forget: record removed" : "forget: no record");
  }
  return outcome;
}
