#include "shared_signin/sso_client.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <curl/curl.h>

#include "net/curl_connection.h"
#include "net/shared_ca_store.h"

namespace shared_signin {
namespace {

[[noreturn]] void fatal(const char* message) {
  std::fputs(message, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

CURL* new_handle() {
  static std::once_flag global_setup;
  std::call_once(global_setup, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (curl == nullptr) fatal("shared sign-in: cannot create an HTTP client");
  // Several threads may each run their own client.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  return curl;
}

bool configure(CURL* curl, const RequestLimits& limits) {
  // The shared store only saves time; a handle without it loads the bundle itself.
  share_ca_store(curl);
  return curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count())) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
}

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
  return "unavailable";
}

std::string_view default_base_address() { return SHARED_SIGNIN_BASE_ADDRESS; }

SsoClient::SsoClient(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
SsoClient::SsoClient(SsoClient&&) noexcept = default;
SsoClient& SsoClient::operator=(SsoClient&&) noexcept = default;
SsoClient::~SsoClient() = default;

std::string_view SsoClient::base_address() const { return connection_->base_address; }

SsoClient http_client() { return http_client(std::string(default_base_address())); }

SsoClient http_client(std::string base_address) {
  const RequestLimits configured{kConnectTimeout, kReplyHeadTimeout, kReplyBodyTimeout};
  CURL* curl = new_handle();
  if (configure(curl, configured))
    return SsoClient(std::make_unique<SsoClient::Connection>(curl, std::move(base_address), configured));
  // The plain client: no connect time-out and no user agent, 30 s in all.
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const RequestLimits plain{std::chrono::milliseconds(0), std::chrono::milliseconds(30000), std::chrono::milliseconds(0)};
  return SsoClient(std::make_unique<SsoClient::Connection>(curl, std::move(base_address), plain));
}

bool is_header_value(std::string_view value) {
  for (char c : value) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
  }
  return true;
}

std::expected<std::string, ReplyError> mint_ticket(SsoClient& client, std::string_view access_token) {
  if (!is_header_value(access_token)) return std::unexpected(ReplyError::unavailable);
  auto reply = read_json_reply(client.connection().post("/api/sso/ticket", json_body({{"panel", "peyla-desktop"}}), access_token));
  if (!reply) return std::unexpected(reply.error());
  auto ticket = string_member(*reply, "ticket");
  if (ticket && ticket->size() < 16) return std::unexpected(ReplyError::bad_reply);
  return ticket;
}

std::expected<SessionGrant, ReplyError> redeem_ticket(SsoClient& client, std::string_view ticket) {
  auto reply = read_json_reply(
      client.connection().post("/api/sso/client-session", json_body({{"ticket", std::string(ticket)}})));
  if (!reply) return std::unexpected(reply.error());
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
  if (!access_token || !new_refresh_token) return std::unexpected(ReplyError::bad_reply);
  return SessionTokens{std::move(*access_token), std::move(*new_refresh_token)};
}

void log_out_everywhere(SsoClient& client, std::string_view refresh_token) {
  client.connection().post("/api/auth/logout",
                           json_body({{"everywhere", true}, {"refreshToken", std::string(refresh_token)}}));
}

}  // namespace shared_signin
