// The launch contender without the shell: a bare GTK window with one web view on the
// address given, with the shell's engine settings, sized and maximised like the shell's
// main window. Nothing else.
//   launch_bench_bare_window URL [--sandbox | --no-sandbox]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "engine_context.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  gtk_init(&argc, &argv);
  WebKitWebContext* context =
      bench_engine::new_web_context("ir.example.bench-bare-window", bench_engine::sandbox_requested(argc, argv));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Sanevo");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_window_maximize(GTK_WINDOW(window));
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  return bench_engine::run_in_window(GTK_WINDOW(window), view, argv[1]);
}
