#include "gtk/page_call.h"

#include <cstdio>
#include <exception>

#include "call_route.h"
#include "invocation_state.h"
#include "invoke_key.h"

namespace framework {
namespace {

Invocation make_invocation(App::Impl& app, PageCall& call, std::string command) {
  auto state = std::make_unique<Invocation::State>(Invocation::State{
      std::move(command), std::move(call.body), WebView(call.window->webview), app.handle(),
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

}  // namespace

void handle_page_call(App::Impl& app, PageCall call) {
  if (!invoke_key_matches(app.invoke_key, call.invoke_key)) {
    std::fprintf(stderr, "page call %s from web view %s dropped: wrong or missing invoke key\n",
                 call.key.c_str(), call.window->label.c_str());
    call.answer_nothing();
    return;
  }
  if (!app.recent_call_ids.first_time(call.call_id)) {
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
  const std::string& label = call.window->label;
  CallRoute route = route_call(app.context.access.table, call.key, label, call.window->webview->label, caller);
  if (auto* refused = std::get_if<RefuseCall>(&route)) {
    call.reply(std::unexpected(refused->text));
    return;
  }
  if (auto* framework_command = std::get_if<FrameworkCommand>(&route)) {
    const GroupHandler* group = find_framework_group(framework_command->group);
    if (group == nullptr) {
      call.reply(std::unexpected(group_not_found_text(framework_command->group)));
      return;
    }
    Invocation invocation = make_invocation(app, call, framework_command->command);
    if (!(*group)(app, framework_command->command, invocation)) {
      invocation.reject(command_not_found_text(framework_command->command));
    }
    return;
  }
  const std::string command = call.key;
  Invocation invocation = make_invocation(app, call, command);
  if (!dispatch(app, command, invocation)) invocation.reject(command_not_found_text(command));
}

}  // namespace framework
