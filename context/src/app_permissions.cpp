#include "context/app_permissions.h"

#include "command_permissions.h"

namespace context {
namespace {

constexpr std::string_view kAppCommands[] = {
    "peyla_devtools", "peyla_private_window", "peyla_set_options", "tovik_app_ready", "tovik_gate_open",
    "tovik_gate_show", "tovik_open_app_window", "tovik_open_window", "tovik_signin_forget",
    "tovik_signin_forget_here", "tovik_signin_mint", "tovik_signin_share", "tovik_signin_state",
    "tovik_update_begin", "tovik_update_chunk", "tovik_update_install", "tovik_window_ctl", "tts_available",
    "tts_speak", "tts_stop"};

}  // namespace

std::span<const std::string_view> app_commands() { return kAppCommands; }

framework::PermissionManifest make_app_manifest() {
  framework::PermissionManifest manifest;
  manifest.permissions = command_permissions(kAppCommands);
  return manifest;
}

}  // namespace context
