#include "engine_context.h"

#include <cstring>

namespace bench_engine {

WebKitWebContext* new_web_context(const char* identifier, bool sandbox) {
  gchar* data_dir = g_build_filename(g_get_user_data_dir(), identifier, nullptr);
  gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), identifier, nullptr);
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);
  gchar* cookie_file = g_build_filename(data_dir, "cookies.sqlite", nullptr);
  webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context), cookie_file,
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  g_free(cookie_file);
  g_free(data_dir);
  g_free(cache_dir);
  webkit_web_context_set_sandbox_enabled(context, sandbox ? TRUE : FALSE);
  return context;
}

int run_in_window(GtkWindow* window, WebKitWebView* view, const char* address) {
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(view, address);
  gtk_widget_show_all(GTK_WIDGET(window));
  gtk_main();
  return 0;
}

bool sandbox_requested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sandbox") == 0) return true;
  }
  return false;
}

}  // namespace bench_engine
