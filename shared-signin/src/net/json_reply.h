#pragma once

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

#include "shared_signin/sso_client.h"

namespace shared_signin {

// A received reply, before classification.
struct HttpReply {
  bool head_received = false;
  long status = 0;
  bool body_complete = false;
  std::string body;
};

// No head: unavailable; 401/403: refused; other non-2xx: unavailable; a 2xx whose body
// did not arrive in time or is not one JSON value: bad reply.
std::expected<nlohmann::json, ReplyError> read_json_reply(const HttpReply& reply);

// The string member `key` of an object reply; bad reply when missing or not a string.
std::expected<std::string, ReplyError> string_member(const nlohmann::json& reply, const char* key);

}  // namespace shared_signin
