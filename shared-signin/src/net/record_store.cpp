// The shared record's entry in the Secret Service: the items found by their `service`
// and `username` attributes alone, whatever else they carry (another program's schema
// name, say), so that every shell of the platform acts on the same item. A write
// rewrites the item that exists and removes any duplicate left over from older
// versions; only when there is none is an item created.
#include "shared_signin/record_store.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <libsecret/secret.h>

#include "net/keyring_unlock.h"
#include "net/store_deadline.h"

namespace shared_signin {
namespace {

using Unexpected = std::unexpected<std::string>;

constexpr char kContentType[] = "text/plain";

std::string take_error_text(GError* error, const StoreDeadline& deadline) {
  std::string text = deadline.passed() ? std::string("the credential store did not answer in time")
                     : error->message != nullptr ? std::string(error->message)
                                                 : std::string("credential store failure");
  g_error_free(error);
  return text;
}

// Owns what a search found, most recently modified first.
class FoundItems {
 public:
  FoundItems(GObject* service, GList* items) : service_(SECRET_SERVICE(service)), list_(items) {
    for (GList* item = list_; item != nullptr; item = item->next) items_.push_back(SECRET_ITEM(item->data));
    std::stable_sort(items_.begin(), items_.end(), [](SecretItem* a, SecretItem* b) {
      return secret_item_get_modified(a) > secret_item_get_modified(b);
    });
  }
  FoundItems(FoundItems&& other) noexcept
      : service_(std::exchange(other.service_, nullptr)), list_(std::exchange(other.list_, nullptr)),
        items_(std::move(other.items_)) {}
  FoundItems(const FoundItems&) = delete;
  FoundItems& operator=(const FoundItems&) = delete;
  ~FoundItems() {
    g_list_free_full(list_, g_object_unref);
    if (service_ != nullptr) g_object_unref(service_);
  }

  SecretService* service() const { return service_; }
  const std::vector<SecretItem*>& items() const { return items_; }

 private:
  SecretService* service_;
  GList* list_;
  std::vector<SecretItem*> items_;
};

// The entry's two attributes, and nothing else to match on.
GHashTable* entry_attributes(const VaultIds& ids) {
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(ids.service.c_str()));
  g_hash_table_insert(attributes, const_cast<char*>("username"), const_cast<char*>(ids.account.c_str()));
  return attributes;
}

std::expected<FoundItems, std::string> search(SecretService* service, const VaultIds& ids, SecretSearchFlags extra,
                                              StoreDeadline& deadline) {
  GHashTable* attributes = entry_attributes(ids);
  const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | extra);
  GAsyncResult* searched = deadline.run([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
    secret_service_search(service, nullptr, attributes, flags, cancellable, done, data);
  });
  g_hash_table_unref(attributes);
  GError* error = nullptr;
  FoundItems found(G_OBJECT(g_object_ref(service)), secret_service_search_finish(service, searched, &error));
  g_object_unref(searched);
  if (error != nullptr) return Unexpected(take_error_text(error, deadline));
  return found;
}

std::vector<std::string> locked_paths(const FoundItems& found) {
  std::vector<std::string> paths;
  for (SecretItem* item : found.items()) {
    if (secret_item_get_locked(item)) paths.emplace_back(g_dbus_proxy_get_object_path(G_DBUS_PROXY(item)));
  }
  return paths;
}

std::string locked_text(const StoreDeadline& deadline) {
  return deadline.passed() ? "the keyring that holds the shared sign-in stayed locked: nobody unlocked it in time"
                           : "the keyring that holds the shared sign-in is locked";
}

// Every item of every collection with the entry's attributes; locked ones are unlocked
// first, which may prompt the user, within the deadline. An item that stays locked makes
// the store unreadable: what it holds is unknown, and it can be neither rewritten nor
// removed.
std::expected<FoundItems, std::string> find_items(const VaultIds& ids, SecretSearchFlags extra,
                                                  StoreDeadline& deadline) {
  GError* error = nullptr;
  GAsyncResult* got = deadline.run([](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
    secret_service_get(SECRET_SERVICE_OPEN_SESSION, cancellable, done, data);
  });
  SecretService* service = secret_service_get_finish(got, &error);
  g_object_unref(got);
  if (service == nullptr) return Unexpected(take_error_text(error, deadline));
  std::unique_ptr<SecretService, decltype(&g_object_unref)> held(service, g_object_unref);
  auto found = search(service, ids, extra, deadline);
  if (!found || locked_paths(*found).empty()) return found;
  unlock_with_prompt(service, locked_paths(*found), deadline);
  auto again = search(service, ids, extra, deadline);
  if (again && !locked_paths(*again).empty()) return Unexpected(locked_text(deadline));
  return again;
}

// Removes the found items from `first` on.
std::expected<void, std::string> delete_items(const FoundItems& found, std::size_t first, StoreDeadline& deadline) {
  for (std::size_t i = first; i < found.items().size(); ++i) {
    SecretItem* item = found.items()[i];
    GAsyncResult* deleted = deadline.run([item](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
      secret_item_delete(item, cancellable, done, data);
    });
    GError* error = nullptr;
    const bool gone = secret_item_delete_finish(item, deleted, &error);
    g_object_unref(deleted);
    if (!gone) return Unexpected(error != nullptr ? take_error_text(error, deadline) : std::string("the item stayed"));
  }
  return {};
}

// The default collection, unlocked (which may prompt, within the deadline), so that the
// store does not prompt on its own; a collection that stays locked is a failure.
std::expected<void, std::string> unlock_default_collection(SecretService* service, StoreDeadline& deadline) {
  auto locked_collection = [&]() -> std::optional<std::string> {
    GAsyncResult* got = deadline.run([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
      secret_collection_for_alias(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, done, data);
    });
    SecretCollection* collection = secret_collection_for_alias_finish(got, nullptr);
    g_object_unref(got);
    if (collection == nullptr) return std::nullopt;
    std::optional<std::string> path;
    if (secret_collection_get_locked(collection)) path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection));
    g_object_unref(collection);
    return path;
  };
  auto locked = locked_collection();
  if (!locked) return {};
  unlock_with_prompt(service, {*locked}, deadline);
  if (locked_collection()) return Unexpected(locked_text(deadline));
  return {};
}

std::expected<void, std::string> create_item(const FoundItems& found, const VaultIds& ids, SecretValue* value,
                                             StoreDeadline& deadline) {
  if (auto unlocked = unlock_default_collection(found.service(), deadline); !unlocked) return unlocked;
  std::string label = ids.account + "." + ids.service;
  GHashTable* attributes = entry_attributes(ids);
  GAsyncResult* created = deadline.run([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
    secret_service_store(found.service(), nullptr, attributes, SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                         cancellable, done, data);
  });
  g_hash_table_unref(attributes);
  GError* error = nullptr;
  const bool stored = secret_service_store_finish(found.service(), created, &error);
  g_object_unref(created);
  if (error != nullptr) return Unexpected(take_error_text(error, deadline));
  if (!stored) return Unexpected(std::string("the credential store did not keep the record"));
  return {};
}

std::expected<void, std::string> set_secret(SecretItem* item, SecretValue* value, StoreDeadline& deadline) {
  GAsyncResult* set = deadline.run([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
    secret_item_set_secret(item, value, cancellable, done, data);
  });
  GError* error = nullptr;
  const bool rewritten = secret_item_set_secret_finish(item, set, &error);
  g_object_unref(set);
  if (rewritten) return {};
  return Unexpected(error != nullptr ? take_error_text(error, deadline) : std::string("the record was not rewritten"));
}

}  // namespace

std::expected<std::optional<SharedRecord>, std::string> read_record(const VaultIds& ids) {
  StoreDeadline deadline(kStoreTimeout);
  auto found = find_items(ids, SECRET_SEARCH_LOAD_SECRETS, deadline);
  if (!found) return Unexpected(found.error());
  if (found->items().empty()) return std::optional<SharedRecord>();
  SecretValue* value = secret_item_get_secret(found->items().front());
  if (value == nullptr) return Unexpected(std::string("the credential store gave no secret for the record"));
  // Read with its length: a NUL inside the text is part of what is judged.
  gsize length = 0;
  const gchar* text = secret_value_get(value, &length);
  std::optional<SharedRecord> record = parse_shared_record(std::string_view(text, length));
  secret_value_unref(value);
  return record;
}

std::expected<void, std::string> vault_write(const VaultIds& ids, std::string_view json_text) {
  StoreDeadline deadline(kStoreTimeout);
  auto found = find_items(ids, SECRET_SEARCH_NONE, deadline);
  if (!found) return Unexpected(found.error());
  SecretValue* value = secret_value_new(json_text.data(), static_cast<gssize>(json_text.size()), kContentType);
  // The newest item is rewritten first, so that a failure leaves the entry as it was.
  auto written = found->items().empty() ? create_item(*found, ids, value, deadline)
                                        : set_secret(found->items().front(), value, deadline);
  secret_value_unref(value);
  if (!written) return written;
  return delete_items(*found, 1, deadline);
}

std::expected<void, std::string> delete_record(const VaultIds& ids) {
  StoreDeadline deadline(kStoreTimeout);
  auto found = find_items(ids, SECRET_SEARCH_NONE, deadline);
  if (!found) return Unexpected(found.error());
  return delete_items(*found, 0, deadline);
}

}  // namespace shared_signin
