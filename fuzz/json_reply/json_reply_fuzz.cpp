// The classification of the platform's replies; a body read as JSON is a plain JSON text.
// The first byte says whether the head and the whole body arrived, the next two give the
// status, the rest is the body.
#include <cstdint>
#include <string_view>

#include "fuzz_input.h"
#include "net/json_reply.h"

namespace {

shared_signin::HttpReply reply_of(std::string_view input) {
  shared_signin::HttpReply reply;
  if (input.size() < 3) return reply;
  const auto flags = static_cast<std::uint8_t>(input[0]);
  reply.head_received = (flags & 1) != 0;
  reply.body_complete = (flags & 2) != 0;
  // Up to 699, so that every class of status, and some beyond, come up.
  reply.status = (static_cast<std::uint8_t>(input[1]) << 8 | static_cast<std::uint8_t>(input[2])) % 700;
  reply.body = std::string(input.substr(3));
  return reply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using shared_signin::ReplyError;
  const shared_signin::HttpReply reply = reply_of(fuzz::as_text(data, size));
  auto value = shared_signin::read_json_reply(reply);
  if (!reply.head_received) {
    fuzz::require(!value && value.error() == ReplyError::unavailable, "no head is unavailable");
  } else if (reply.status == 401 || reply.status == 403) {
    fuzz::require(!value && value.error() == ReplyError::refused, "401 and 403 are refused");
  } else if (reply.status < 200 || reply.status > 299) {
    fuzz::require(!value && value.error() == ReplyError::unavailable, "another non-2xx status is unavailable");
  } else if (!reply.body_complete) {
    fuzz::require(!value && value.error() == ReplyError::bad_reply, "an unfinished body is a bad reply");
  }
  if (!value) return 0;
  fuzz::require_plain_json_text(reply.body);
  for (const char* key : {"user_id", "access_token", "refresh_token", "error"}) {
    auto member = shared_signin::string_member(*value, key);
    fuzz::require(member || member.error() == ReplyError::bad_reply, "a missing member is a bad reply");
  }
  return 0;
}
