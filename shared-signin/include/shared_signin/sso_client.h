#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace shared_signin {

// How a call to the platform failed.
enum class ReplyError { refused, unavailable, bad_reply };

// The status word of a failed call: "refused", "unavailable" or "bad-reply".
std::string_view reply_error_word(ReplyError error);

struct SessionGrant {
  std::string user_id;
  std::string access_token;
  std::string refresh_token;
};

struct SessionTokens {
  std::string access_token;
  std::string refresh_token;
};

inline constexpr std::chrono::milliseconds kConnectTimeout{4000};
inline constexpr std::chrono::milliseconds kReplyHeadTimeout{8000};
inline constexpr std::chrono::milliseconds kReplyBodyTimeout{8000};
inline constexpr char kUserAgent[] = "TovikDesktop-Signin/0.1.0";
// The largest reply body that is read; a larger one is a bad reply, dropped as soon as
// it passes the limit. The replies hold a few KiB (tokens, a ticket, a user object);
// 1 MiB leaves room for whatever members the platform adds, while reading and parsing
// stay within milliseconds and the memory held stays small.
inline constexpr std::size_t kReplyBodyLimit = 1024 * 1024;

// "https://" and the platform host, as built in.
std::string_view default_base_address();

// A blocking client of the platform's sign-in endpoints. Used by one thread at a time:
// the thread of the operation that built it.
class SsoClient {
 public:
  struct Connection;
  explicit SsoClient(std::unique_ptr<Connection> connection);
  SsoClient(SsoClient&&) noexcept;
  SsoClient& operator=(SsoClient&&) noexcept;
  ~SsoClient();

  std::string_view base_address() const;
  Connection& connection() { return *connection_; }

 private:
  std::unique_ptr<Connection> connection_;
};

// A client with the 4 s connect and 8 s + 8 s reply time-outs and the user agent, on the
// built-in base address or on `base_address` (no trailing slash).
SsoClient http_client();
SsoClient http_client(std::string base_address);

// True when `value` may stand in an HTTP header: no control character but tab, no DEL.
bool is_header_value(std::string_view value);

std::expected<std::string, ReplyError> mint_ticket(SsoClient& client, std::string_view access_token);
std::expected<SessionGrant, ReplyError> redeem_ticket(SsoClient& client, std::string_view ticket);
std::expected<SessionTokens, ReplyError> refresh_session(SsoClient& client, std::string_view refresh_token);

// Ends the session on the platform; its outcome is ignored by design.
void log_out_everywhere(SsoClient& client, std::string_view refresh_token);

}  // namespace shared_signin
