#pragma once

#include <string>
#include <string_view>

namespace framework {

inline constexpr std::string_view kChannelScheme = "desktop-channel";
inline constexpr std::string_view kChannelBase = "desktop-channel://localhost/";
inline constexpr std::string_view kInvokeKeyHeader = "Desktop-Invoke-Key";
inline constexpr std::string_view kCallIdHeader = "Desktop-Call-Id";
// The isolated world and message handler of the fallback route.
inline constexpr std::string_view kRelayWorld = "desktop-shell-relay";
inline constexpr std::string_view kMessageHandler = "desktopShellCall";

// The invoke machinery for every frame, carrying this run's invoke key.
std::string invoke_core_script(std::string_view invoke_key);
// The fallback route's relay for the top frame's isolated world.
std::string message_relay_script();

}  // namespace framework
