// The shared record's entry in the Secret Service: one item found by its `service` and
// `username` attributes alone, so that every shell of the platform sees the same item.
#include "shared_signin/record_store.h"

#include <libsecret/secret.h>

namespace shared_signin {
namespace {

const SecretSchema* entry_schema() {
  static const SecretSchema schema = {
      "ir.tovik.desktop.signin",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"username", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

std::string take_error_text(GError* error) {
  std::string text = error->message != nullptr ? error->message : "credential store failure";
  g_error_free(error);
  return text;
}

}  // namespace

std::expected<std::optional<SharedRecord>, std::string> read_record(const VaultIds& ids) {
  GError* error = nullptr;
  gchar* password = secret_password_lookup_sync(entry_schema(), nullptr, &error, "service", ids.service.c_str(),
                                                "username", ids.account.c_str(), nullptr);
  if (error != nullptr) return std::unexpected(take_error_text(error));
  if (password == nullptr) return std::optional<SharedRecord>();
  std::optional<SharedRecord> record = parse_shared_record(password);
  secret_password_free(password);
  return record;
}

std::expected<void, std::string> vault_write(const VaultIds& ids, std::string_view json_text) {
  std::string password(json_text);
  std::string label = ids.account + "." + ids.service;
  GError* error = nullptr;
  gboolean stored = secret_password_store_sync(entry_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(),
                                               nullptr, &error, "service", ids.service.c_str(), "username",
                                               ids.account.c_str(), nullptr);
  if (error != nullptr) return std::unexpected(take_error_text(error));
  if (!stored) return std::unexpected(std::string("the credential store did not keep the record"));
  return {};
}

std::expected<void, std::string> delete_record(const VaultIds& ids) {
  GError* error = nullptr;
  // False without an error means there was no entry, which is what was wanted.
  secret_password_clear_sync(entry_schema(), nullptr, &error, "service", ids.service.c_str(), "username",
                             ids.account.c_str(), nullptr);
  if (error != nullptr) return std::unexpected(take_error_text(error));
  return {};
}

}  // namespace shared_signin
