/*
 * Builds scripts for pages by replacing @NAME@ marks in embedded JavaScript with constants from
 * the header and, for the relay, the invoke key. The invoke core and the relay must be filled with
 * the same two event names, which is why both take them from the constants here.
 */
#include "page_scripts.h"

#include <utility>
#include <vector>

#include "framework/app_context.h"

namespace framework {
namespace embedded {
std::string_view invoke_core_js();
std::string_view message_relay_js();
std::string_view page_api_js();
}  // namespace embedded

namespace {

constexpr std::string_view kRelayCallEvent = "__desktop_shell_relay_call";
constexpr std::string_view kRelayReplyEvent = "__desktop_shell_relay_reply";

// Inserts values as they are, without quoting or escaping, so each must suit the place of its mark
// in the script. The search goes on behind the inserted value, so a value that contains its own
// mark cannot loop for ever; a mark of a later pair inside it is still replaced when that pair's
// turn comes.
std::string fill(std::string_view source, const std::vector<std::pair<std::string_view, std::string_view>>& values) {
  std::string text(source);
  for (const auto& [name, value] : values) {
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
      text.replace(at, name.size(), value);
    }
  }
  return text;
}

}  // namespace

std::string invoke_core_script() {
  return fill(embedded::invoke_core_js(), {{"@RELAY_CALL_EVENT@", kRelayCallEvent},
                                           {"@RELAY_REPLY_EVENT@", kRelayReplyEvent}});
}

std::string message_relay_script(std::string_view invoke_key) {
  const std::string large_body = std::to_string(kLargeBody);
  // The closing @ keeps @INVOKE_KEY@ from matching the start of @INVOKE_KEY_HEADER@.
  return fill(embedded::message_relay_js(), {{"@MESSAGE_HANDLER@", kMessageHandler},
                                             {"@INVOKE_KEY@", invoke_key},
                                             {"@INVOKE_KEY_HEADER@", kInvokeKeyHeader},
                                             {"@CALL_ID_HEADER@", kCallIdHeader},
                                             {"@BODY_SIZE_HEADER@", kBodySizeHeader},
                                             {"@CHANNEL_BASE@", kChannelBase},
                                             {"@LARGE_BODY@", large_body},
                                             {"@NOT_SENT@", kNotSentText},
                                             {"@RELAY_CALL_EVENT@", kRelayCallEvent},
                                             {"@RELAY_REPLY_EVENT@", kRelayReplyEvent}});
}

std::string_view page_api_script() { return embedded::page_api_js(); }

std::string_view framework_version() { return "1.0.0"; }

}  // namespace framework
