#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "framework/access_table.h"
#include "framework/invocation.h"
#include "gtk/app_impl.h"

namespace framework {

// A caller whose origin is opaque (a sandboxed frame): it fits no rule.
struct OpaqueCaller {};
using CallerOrigin = std::variant<LocalCaller, base::Url, OpaqueCaller>;

// A readable page call, as a transport received it. User-interface thread only.
struct PageCall {
  std::string key;  // the command key as the page sent it
  InvokeBody body;
  std::string invoke_key;
  std::string call_id;  // the same on both routes, so a call sent twice runs once
  CallerOrigin caller;
  std::shared_ptr<Window::Impl> window;
  std::function<void(CommandResult)> reply;
  std::function<void()> answer_nothing;
};

// Checks the invoke key, consults the access table and dispatches, settling the call
// once (or, for a wrong key, answering nothing).
void handle_page_call(App::Impl& app, PageCall call);

// A framework group's answer to one of its commands; false when it has no such command.
using GroupHandler = std::function<bool(App::Impl& app, const std::string& command, Invocation& call)>;
const GroupHandler* find_framework_group(std::string_view group);

}  // namespace framework
