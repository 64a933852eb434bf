#include "signin/signin_page_commands.h"

#include <expected>
#include <string>
#include <utility>

#include "base/url.h"
#include "framework/app.h"
#include "main/own_page.h"
#include "main/panel_address.h"
#include "shared_signin/record_store.h"
#include "shared_signin/signin_folder.h"
#include "signin/blocking_settle.h"
#include "signin/last_seen_signed_out_at.h"
#include "signin/shared_signin_switch.h"
#include "signin/signin_log.h"
#include "signin/signin_tasks.h"

namespace {

constexpr char kNotOwnPage[] = "no";

framework::CommandResult as_answer(const std::expected<void, std::string>& outcome) {
  if (!outcome) return std::unexpected(outcome.error());
  return framework::Json(true);
}

// The shared part of mint and share: own page, switch, folder, then `task` on the
// blocking pool with the page's text.
template <class Task>
void store_from_page(framework::Invocation& call, std::string_view key, Task task) {
  auto text = call.required_text(key);
  if (!text) return call.reject(text.error());
  if (!is_own_page(call)) return call.reject(kNotOwnPage);
  if (!shared_signin_enabled()) return call.resolve(false);
  settle_on_blocking_pool(std::move(call), [folder = shared_signin::signin_dir(), text = std::move(*text),
                                            task](framework::Invocation& owned) {
    owned.settle(as_answer(task(folder, text)));
  });
}

// The sign-out of both forget commands, then `answer(call, flag)`, which settles the
// call; with the switch off nothing is signed out and the flag is false.
template <class Answer>
void run_forget(framework::Invocation call, Answer answer) {
  if (!shared_signin_enabled()) return answer(call, false);
  settle_on_blocking_pool(std::move(call), [folder = shared_signin::signin_dir(), answer](framework::Invocation& owned) {
    const auto outcome = forget_task(folder);
    if (!outcome) return owned.reject(outcome.error());
    answer(owned, *outcome);
  });
}

}  // namespace

void tovik_signin_state(framework::Invocation& call) {
  if (!is_own_page(call)) return call.reject(kNotOwnPage);
  bool signed_in = false;
  if (shared_signin_enabled()) {
    const auto record = shared_signin::read_record(shared_signin::vault_ids());
    signed_in = record && record->has_value();
  }
  call.resolve({{"signed_in", signed_in}});
}

void tovik_signin_mint(framework::Invocation& call) { store_from_page(call, "access", mint_task); }

void tovik_signin_share(framework::Invocation& call) { store_from_page(call, "ticket", adopt_task); }

void tovik_signin_forget(framework::Invocation& call) {
  run_forget(std::move(call), [](framework::Invocation& owned, bool had_record) { owned.resolve(had_record); });
}

void tovik_signin_forget_here(framework::Invocation& call) {
  if (!is_own_page(call)) return call.reject(kNotOwnPage);
  const framework::WebView webview = call.webview();
  run_forget(std::move(call), [webview](framework::Invocation& owned, bool had_record) {
    // This command clears the web sign-in itself, so the watcher must not act on the
    // stamp that the sign-out has just advanced.
    last_seen_signed_out_at.exchange(shared_signin::read_signed_out_at(shared_signin::signin_dir()));
    log_signin_line("forget: this app clears its cookies now");
    (void)webview.clear_all_browsing_data();
    // Answered before the page is taken away, so that the page still receives it.
    owned.resolve(had_record);
    if (const auto panel = base::parse_url(panel_address)) (void)webview.navigate(*panel);
  });
}
