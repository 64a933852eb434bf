#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace framework {

inline constexpr std::string_view kChannelScheme = "desktop-channel";
inline constexpr std::string_view kChannelBase = "desktop-channel://localhost/";
inline constexpr std::string_view kInvokeKeyHeader = "Desktop-Invoke-Key";
inline constexpr std::string_view kCallIdHeader = "Desktop-Call-Id";
// The relay's word on a request body's length, which the engine does not pass on: where it is
// right, the host reads the body into one block of the right size.
inline constexpr std::string_view kBodySizeHeader = "Desktop-Body-Size";
// The isolated world of every frame's relay, and the message handler that only it reaches.
inline constexpr std::string_view kRelayWorld = "desktop-shell-relay";
inline constexpr std::string_view kMessageHandler = "desktopShellCall";
// A call whose body has this many characters or bytes goes as a request on the channel
// scheme, whose body the host reads only once the call is granted; smaller ones go as
// messages, which are quicker. A request of this size costs about what a message does.
inline constexpr std::size_t kLargeBody = 64 * 1024;
// What a call is rejected with when its relay could not send it.
inline constexpr std::string_view kNotSentText = "the call could not be sent to the host";

// The invoke machinery of every frame's own world.
std::string invoke_core_script();
// Every frame's relay, for the isolated world, carrying this run's invoke key.
std::string message_relay_script(std::string_view invoke_key);

}  // namespace framework
