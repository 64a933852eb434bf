#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "framework/access_table.h"
#include "framework/invocation.h"
#include "gtk/app_impl.h"

namespace framework {

// A caller whose origin is opaque (a sandboxed frame, a data: frame): it fits no rule.
struct OpaqueCaller {};
using CallerOrigin = std::variant<LocalCaller, base::Url, OpaqueCaller>;

// The caller an origin, as the engine serialises it, names: the local content, an opaque
// origin ("null"), or a remote page's origin; nothing for no origin at all.
std::optional<CallerOrigin> caller_of_origin(std::string_view origin);

// A page call as a transport received it, its body not yet read. User-interface thread only.
struct PageCall {
  std::string key;  // the command key as the page sent it
  std::string invoke_key;
  std::string call_id;  // 32 hex digits, the page's own for this call
  CallerOrigin caller;  // as the engine gave it for the document that sent the call
  std::shared_ptr<Window::Impl> window;
  // Reads the body; called at most once, before handle_page_call returns, and only for a
  // call that is granted. A failure is the reason the call is malformed.
  std::function<std::expected<InvokeBody, std::string>()> read_body;
  std::function<void(CommandResult)> reply;
  std::function<void()> answer_nothing;
};

// Checks the invoke key and the call id, consults the access table and only then reads the
// body and dispatches, settling the call once (or, for a wrong key or an id already run,
// answering nothing).
void handle_page_call(App::Impl& app, PageCall call);

// A framework group's answer to one of its commands; false when it has no such command.
using GroupHandler = std::function<bool(App::Impl& app, const std::string& command, Invocation& call)>;
const GroupHandler* find_framework_group(std::string_view group);

}  // namespace framework
