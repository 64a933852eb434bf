#include "gtk/page_call.h"

#include <cstdio>
#include <exception>

#include "call_route.h"
#include "invocation_state.h"
#include "invoke_key.h"

namespace framework {
namespace {

Invocation make_invocation(App::Impl& app, PageCall& call, std::string command, InvokeBody body,
                           const Caller& caller) {
  auto state = std::make_unique<Invocation::State>(Invocation::State{
      std::move(command), std::move(body), WebView(call.window->webview), app.handle(), caller,
      std::move(call.reply), false});
  return Invocation(std::move(state));
}

// The dispatcher's answer; a dispatcher that throws has handled the call, and its
// invocation, if still here, settles with the unsettled-reply text.
bool dispatch(App::Impl& app, const std::string& command, Invocation& invocation) {
  if (!app.handler) return false;
  try {
    return app.handler(invocation);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "command %s failed: %s\n", command.c_str(), error.what());
  } catch (...) {
    std::fprintf(stderr, "command %s failed\n", command.c_str());
  }
  return true;
}

std::string malformed(std::string_view why) { return "malformed call: " + std::string(why); }

}  // namespace

std::optional<CallerOrigin> caller_of_origin(std::string_view origin) {
  if (origin.empty()) return std::nullopt;
  if (origin == kContentOrigin) return CallerOrigin(LocalCaller{});
  if (origin == "null") return CallerOrigin(OpaqueCaller{});
  auto url = base::parse_url(origin);
  if (!url) return CallerOrigin(OpaqueCaller{});
  return CallerOrigin(*std::move(url));
}

void handle_page_call(App::Impl& app, PageCall call) {
  if (!invoke_key_matches(app.invoke_key, call.invoke_key)) {
    std::fprintf(stderr, "page call %s from web view %s dropped: wrong or missing invoke key\n",
                 call.key.c_str(), call.window->label.c_str());
    call.answer_nothing();
    return;
  }
  const auto call_id = parse_call_id(call.call_id);
  if (!call_id) {
    call.reply(std::unexpected(malformed("the call id is not 32 hex digits")));
    return;
  }
  if (!app.call_ids_run.insert(*call_id)) {
    call.answer_nothing();
    return;
  }
  if (std::holds_alternative<OpaqueCaller>(call.caller)) {
    call.reply(std::unexpected(not_allowed_text(call.key)));
    return;
  }
  const Caller caller = std::holds_alternative<LocalCaller>(call.caller)
                            ? Caller(LocalCaller{})
                            : Caller(std::get<base::Url>(call.caller));
  CallRoute route =
      route_call(app.context.access.table, call.key, call.window->label, call.window->webview->label, caller);
  if (auto* refused = std::get_if<RefuseCall>(&route)) {
    call.reply(std::unexpected(refused->text));
    return;
  }
  auto* framework_command = std::get_if<FrameworkCommand>(&route);
  const GroupHandler* group = framework_command ? find_framework_group(framework_command->group) : nullptr;
  if (framework_command && group == nullptr) {
    call.reply(std::unexpected(group_not_found_text(framework_command->group)));
    return;
  }
  // Only a granted call has its body read.
  auto body = call.read_body();
  if (!body) {
    call.reply(std::unexpected(malformed(body.error())));
    return;
  }
  if (framework_command) {
    Invocation invocation = make_invocation(app, call, framework_command->command, *std::move(body), caller);
    if (!(*group)(app, framework_command->command, invocation)) {
      invocation.reject(command_not_found_text(framework_command->command));
    }
    return;
  }
  const std::string command = call.key;
  Invocation invocation = make_invocation(app, call, command, *std::move(body), caller);
  if (!dispatch(app, command, invocation)) invocation.reject(command_not_found_text(command));
}

}  // namespace framework
