#include "net/store_deadline.h"

namespace shared_signin {
namespace {

gboolean cancel_when_due(gpointer cancellable) {
  g_cancellable_cancel(G_CANCELLABLE(cancellable));
  return G_SOURCE_REMOVE;
}

}  // namespace

StoreDeadline::StoreDeadline(std::chrono::milliseconds bound)
    : context_(g_main_context_new()), cancellable_(g_cancellable_new()),
      timer_(g_timeout_source_new(static_cast<guint>(bound.count()))) {
  // The calls started while it is pushed complete on this context.
  g_main_context_push_thread_default(context_);
  g_source_set_callback(timer_, cancel_when_due, cancellable_, nullptr);
  g_source_attach(timer_, context_);
}

StoreDeadline::~StoreDeadline() {
  g_source_destroy(timer_);
  g_source_unref(timer_);
  // What a finished call left queued (a signal unsubscribed, a reply dropped) runs now.
  while (g_main_context_iteration(context_, FALSE)) {
  }
  g_main_context_pop_thread_default(context_);
  g_main_context_unref(context_);
  g_object_unref(cancellable_);
}

void StoreDeadline::on_ready(GObject*, GAsyncResult* result, gpointer data) {
  *static_cast<GAsyncResult**>(data) = G_ASYNC_RESULT(g_object_ref(result));
}

}  // namespace shared_signin
