/*
 * Builds the shared sign-in record and writes it as JSON. shared_record_new admits only texts that
 * meet the length and character rules here and adds the current time; shared_record_to_json then
 * joins the fields as they stand. The two depend on each other: the rules admit no quote,
 * backslash or control character, so widening them, or serialising a record that was filled in
 * unchecked, can produce broken JSON.
 */
#include "shared_signin/shared_record.h"

#include <algorithm>
#include <chrono>

namespace shared_signin {
namespace {

bool is_ascii_alnum(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}

bool is_user_id_char(unsigned char byte) { return is_ascii_alnum(byte) || byte == '_' || byte == '-'; }

bool is_token_char(unsigned char byte) {
  return is_ascii_alnum(byte) || std::string_view("+-./=_~").find(static_cast<char>(byte)) != std::string_view::npos;
}

// False for an empty token, which has no character to object to; is_valid_refresh_token turns that
// one away by its length.
bool has_bad_token_char(std::string_view token) {
  return !std::all_of(token.begin(), token.end(), [](char c) { return is_token_char(static_cast<unsigned char>(c)); });
}

}  // namespace

VaultIds vault_ids() { return {"ir.tovik.desktop.signin", "shared"}; }

std::int64_t now_ms() {
  using namespace std::chrono;
  auto since_epoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // A system clock set before 1970 counts as 0, so a stamp is never negative.
  return since_epoch < 0 ? 0 : since_epoch;
}

bool is_valid_user_id(std::string_view user_id) {
  return !user_id.empty() && user_id.size() <= 64 &&
         std::all_of(user_id.begin(), user_id.end(), [](char c) { return is_user_id_char(static_cast<unsigned char>(c)); });
}

bool is_valid_refresh_token(std::string_view refresh_token) {
  return refresh_token.size() >= 16 && refresh_token.size() <= 4096 && !has_bad_token_char(refresh_token);
}

std::optional<SharedRecord> shared_record_new(std::string_view user_id, std::string_view refresh_token) {
  if (!is_valid_user_id(user_id) || !is_valid_refresh_token(refresh_token)) return std::nullopt;
  return SharedRecord{1, std::string(user_id), std::string(refresh_token), now_ms()};
}

std::string shared_record_to_json(const SharedRecord& record) {
  // Both texts are validated, so they never need an escape.
  std::string json;
  // The fixed text takes 52 bytes, which leaves 20 for the two numbers: one digit of version and
  // 13 digits of milliseconds fit without a second allocation.
  json.reserve(record.user_id.size() + record.refresh_token.size() + 72);
  json += "{\"v\":";
  json += std::to_string(record.v);
  json += ",\"user_id\":\"";
  json += record.user_id;
  json += "\",\"refresh_token\":\"";
  json += record.refresh_token;
  json += "\",\"updated_at\":";
  json += std::to_string(record.updated_at);
  json += '}';
  return json;
}

}  // namespace shared_signin
