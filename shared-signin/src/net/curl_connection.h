#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "net/json_reply.h"
#include "shared_signin/sso_client.h"

namespace shared_signin {

// Time-outs of one request; zero means none.
struct RequestLimits {
  std::chrono::milliseconds connect{0};
  std::chrono::milliseconds head{0};
  std::chrono::milliseconds body{0};
};

// The client's libcurl handle and settings. The handle is built at the first call, so
// that an operation that makes none (no record in the store) never loads libcurl.
struct SsoClient::Connection {
  explicit Connection(std::string base);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // POSTs `json_body` to base + `path`, with an Authorization header when `bearer` is
  // given. Blocks until the reply is received or a time-out ends it.
  HttpReply post(std::string_view path, const std::string& json_body,
                 std::optional<std::string_view> bearer = std::nullopt);

  std::string base_address;

 private:
  // Builds the handle with the configured settings (4 s to connect, 8 s for the head and
  // 8 s for the body, the user agent); when that fails, the plain client: no connect
  // time-out, no user agent, 30 s in all. A handle that cannot be made at all ends the
  // process.
  void build_handle();

  void* handle_ = nullptr;
  RequestLimits limits_;
};

}  // namespace shared_signin
