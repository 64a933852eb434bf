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

// One libcurl handle and the client's settings.
struct SsoClient::Connection {
  Connection(void* handle, std::string base, RequestLimits limits);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // POSTs `json_body` to base + `path`, with an Authorization header when `bearer` is
  // given. Blocks until the reply is received or a time-out ends it.
  HttpReply post(std::string_view path, const std::string& json_body,
                 std::optional<std::string_view> bearer = std::nullopt);

  void* handle;
  std::string base_address;
  RequestLimits limits;
};

}  // namespace shared_signin
