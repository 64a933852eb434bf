/*
 * Makes the sign-in service's calls over the one connection that an SsoClient owns. The calls that
 * return a value share a path: post a body from json_body, let read_json_reply judge the response,
 * pass its error on, then insist on the members the caller needs. A ticket or refresh token goes
 * in the body, while mint_ticket's access token is handed to the connection separately and is
 * checked as a header value first.
 */
#include "shared_signin/sso_client.h"

#include "net/curl_connection.h"

namespace shared_signin {
namespace {

// With the replace handler, invalid UTF-8 in a member becomes U+FFFD; the default handler would
// throw from dump().
std::string json_body(const nlohmann::json& members) {
  // A std::map keeps the keys in byte order; dump() writes no white space.
  return members.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string_view reply_error_word(ReplyError error) {
  switch (error) {
    case ReplyError::refused: return "refused";
    case ReplyError::unavailable: return "unavailable";
    case ReplyError::bad_reply: return "bad-reply";
  }
  // Reached only by a value outside the enumerators. Without a default label, the compiler can
  // still warn when a new enumerator has no case.
  return "unavailable";
}

std::string_view default_base_address() { return SHARED_SIGNIN_BASE_ADDRESS; }

SsoClient::SsoClient(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
// Destroying or replacing the held connection needs its complete type, so these members are
// defined where Connection is complete.
SsoClient::SsoClient(SsoClient&&) noexcept = default;
SsoClient& SsoClient::operator=(SsoClient&&) noexcept = default;
SsoClient::~SsoClient() = default;

// Must not be called on a client that has been moved from, since its connection has gone to the
// other client.
std::string_view SsoClient::base_address() const { return connection_->base_address; }

SsoClient http_client() { return http_client(std::string(default_base_address())); }

SsoClient http_client(std::string base_address) {
  return SsoClient(std::make_unique<SsoClient::Connection>(std::move(base_address)));
}

// Keeps a value on its own header line: "a\r\nX: 1" is refused at the carriage return. Tabs, bytes
// from 0x80 up and the empty value pass.
bool is_header_value(std::string_view value) {
  for (char c : value) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
  }
  return true;
}

std::expected<std::string, ReplyError> mint_ticket(SsoClient& client, std::string_view access_token) {
  // Fails before anything is sent.
  if (!is_header_value(access_token)) return std::unexpected(ReplyError::unavailable);
  auto reply = read_json_reply(client.connection().post("/api/sso/ticket", json_body({{"panel", "peyla-desktop"}}), access_token));
  if (!reply) return std::unexpected(reply.error());
  auto ticket = string_member(*reply, "ticket");
  // Only a ticket that was read is measured; an error from string_member goes out through the
  // return below.
  if (ticket && ticket->size() < 16) return std::unexpected(ReplyError::bad_reply);
  return ticket;
}

std::expected<SessionGrant, ReplyError> redeem_ticket(SsoClient& client, std::string_view ticket) {
  auto reply = read_json_reply(
      client.connection().post("/api/sso/client-session", json_body({{"ticket", std::string(ticket)}})));
  if (!reply) return std::unexpected(reply.error());
  // The reply can be valid JSON and yet no object, such as [1]. That case and an object without
  // "user" both end as bad_reply before *user is read.
  auto user = reply->is_object() ? reply->find("user") : reply->end();
  if (!reply->is_object() || user == reply->end()) return std::unexpected(ReplyError::bad_reply);
  auto user_id = string_member(*user, "id");
  if (!user_id || user_id->empty()) return std::unexpected(ReplyError::bad_reply);
  auto access_token = string_member(*reply, "token");
  auto refresh_token = string_member(*reply, "refreshToken");
  if (!access_token || !refresh_token) return std::unexpected(ReplyError::bad_reply);
  return SessionGrant{std::move(*user_id), std::move(*access_token), std::move(*refresh_token)};
}

std::expected<SessionTokens, ReplyError> refresh_session(SsoClient& client, std::string_view refresh_token) {
  auto reply = read_json_reply(
      client.connection().post("/api/auth/refresh", json_body({{"refreshToken", std::string(refresh_token)}})));
  if (!reply) return std::unexpected(reply.error());
  auto access_token = string_member(*reply, "token");
  auto new_refresh_token = string_member(*reply, "refreshToken");
  // A reply that brings only a new access token is refused too, so a caller never has to pair new
  // and old tokens.
  if (!access_token || !new_refresh_token) return std::unexpected(ReplyError::bad_reply);
  return SessionTokens{std::move(*access_token), std::move(*new_refresh_token)};
}

// The result of the post is dropped, so the caller can't tell whether the service heard the
// request.
void log_out_everywhere(SsoClient& client, std::string_view refresh_token) {
  client.connection().post("/api/auth/logout",
                           json_body({{"everywhere", true}, {"refreshToken", std::string(refresh_token)}}));
}

}  // namespace shared_signin
