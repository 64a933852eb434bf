/*
 * Sorts an HTTP reply into a parsed JSON value or a ReplyError, and takes checked string members
 * out of such a value.
 */
#include "net/json_reply.h"

#include "net/plain_json_text.h"

namespace shared_signin {

std::expected<nlohmann::json, ReplyError> read_json_reply(const HttpReply& reply) {
  if (!reply.head_received) return std::unexpected(ReplyError::unavailable);
  // The status is judged before the body, so a 401 with a truncated body is still refused.
  if (reply.status == 401 || reply.status == 403) return std::unexpected(ReplyError::refused);
  if (reply.status < 200 || reply.status > 299) return std::unexpected(ReplyError::unavailable);
  if (!reply.body_complete || !is_plain_json_text(reply.body)) return std::unexpected(ReplyError::bad_reply);
  // With exceptions off, a syntax error yields a discarded value, tested next.
  nlohmann::json value = nlohmann::json::parse(reply.body, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::unexpected(ReplyError::bad_reply);
  return value;
}

std::expected<std::string, ReplyError> string_member(const nlohmann::json& reply, const char* key) {
  if (!reply.is_object()) return std::unexpected(ReplyError::bad_reply);
  auto member = reply.find(key);
  // A null member is refused; an empty string passes.
  if (member == reply.end() || !member->is_string()) return std::unexpected(ReplyError::bad_reply);
  return member->get<std::string>();
}

}  // namespace shared_signin
