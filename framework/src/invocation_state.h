#pragma once

#include <functional>
#include <string>

#include "framework/app.h"
#include "framework/invocation.h"

namespace framework {

struct Invocation::State {
  std::string command;  // the name argument texts speak of
  InvokeBody body;
  WebView webview;
  App app;
  Caller caller;
  // Carries the outcome to the page; called once. Any thread.
  std::function<void(CommandResult)> reply;
  bool settled = false;
};

inline constexpr std::string_view kUnsettledReplyText = "command task ended without a reply";

}  // namespace framework
