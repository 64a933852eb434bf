#include "net/keyring_unlock.h"

namespace shared_signin {
namespace {

constexpr char kServiceName[] = "org.freedesktop.secrets";
constexpr char kPromptInterface[] = "org.freedesktop.Secret.Prompt";

// A method call on the Secret Service's connection, completed on the deadline's context;
// none when it failed or was cancelled.
GVariant* call(GDBusConnection* connection, const char* path, const char* interface, const char* method,
               GVariant* arguments, const GVariantType* reply_type, StoreDeadline& deadline) {
  GAsyncResult* done = deadline.run([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    g_dbus_connection_call(connection, kServiceName, path, interface, method, arguments, reply_type,
                           G_DBUS_CALL_FLAGS_NONE, -1, cancellable, ready, data);
  });
  GVariant* reply = g_dbus_connection_call_finish(connection, done, nullptr);
  g_object_unref(done);
  return reply;
}

void on_completed(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*, gpointer finished) {
  *static_cast<bool*>(finished) = true;
}

// Shows the prompt at `prompt_path` and waits for its Completed signal or the deadline.
// A prompt that nobody answered in time is left to the user rather than dismissed: the
// keyring daemon (gnome-keyring 42) ends when a prompt that shows is dismissed, which
// would lock every program out of the store. Answered later, it unlocks the keyring
// for the next call.
void run_prompt(GDBusConnection* connection, const char* prompt_path, StoreDeadline& deadline) {
  bool finished = false;
  guint subscription = g_dbus_connection_signal_subscribe(connection, kServiceName, kPromptInterface, "Completed",
                                                          prompt_path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_completed,
                                                          &finished, nullptr);
  GVariant* shown = call(connection, prompt_path, kPromptInterface, "Prompt", g_variant_new("(s)", ""), nullptr, deadline);
  if (shown != nullptr) {
    g_variant_unref(shown);
    while (!finished && !deadline.passed()) deadline.iterate();
  }
  g_dbus_connection_signal_unsubscribe(connection, subscription);
}

}  // namespace

void unlock_with_prompt(SecretService* service, const std::vector<std::string>& object_paths, StoreDeadline& deadline) {
  GDBusConnection* connection = g_dbus_proxy_get_connection(G_DBUS_PROXY(service));
  GVariantBuilder paths;
  g_variant_builder_init(&paths, G_VARIANT_TYPE("ao"));
  for (const std::string& path : object_paths) g_variant_builder_add(&paths, "o", path.c_str());
  GVariant* reply = call(connection, g_dbus_proxy_get_object_path(G_DBUS_PROXY(service)), "org.freedesktop.Secret.Service",
                         "Unlock", g_variant_new("(ao)", &paths), G_VARIANT_TYPE("(aoo)"), deadline);
  if (reply == nullptr) return;
  const char* prompt_path = nullptr;
  g_variant_get(reply, "(@ao&o)", nullptr, &prompt_path);
  // "/" means that no prompt is needed: what could be unlocked is unlocked.
  if (std::string_view(prompt_path) != "/") run_prompt(connection, prompt_path, deadline);
  g_variant_unref(reply);
}

}  // namespace shared_signin
