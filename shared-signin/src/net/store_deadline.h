#pragma once

#include <chrono>

#include <gio/gio.h>

namespace shared_signin {

// Runs the asynchronous calls of one store operation on a main context of the calling
// thread's own, with a cancellable that a timer on that context cancels once `bound`
// has passed, so that no call into the credential store can outlast the bound. The
// library's synchronous calls each run a private context of their own, on which no
// timer of ours could fire.
class StoreDeadline {
 public:
  explicit StoreDeadline(std::chrono::milliseconds bound);
  ~StoreDeadline();
  StoreDeadline(const StoreDeadline&) = delete;
  StoreDeadline& operator=(const StoreDeadline&) = delete;

  GCancellable* cancellable() const { return cancellable_; }
  bool passed() const { return g_cancellable_is_cancelled(cancellable_); }

  // Starts a call with `start(cancellable, callback, data)` and runs the context until it
  // has completed; the caller finishes it with the result and unrefs the result.
  template <class Start>
  GAsyncResult* run(Start start) {
    GAsyncResult* result = nullptr;
    start(cancellable_, on_ready, &result);
    while (result == nullptr) iterate();
    return result;
  }

  // Dispatches what is due on the context, waiting for it (at most until the deadline).
  void iterate() { g_main_context_iteration(context_, TRUE); }

 private:
  static void on_ready(GObject* source, GAsyncResult* result, gpointer data);

  GMainContext* context_;
  GCancellable* cancellable_;
  GSource* timer_;
};

}  // namespace shared_signin
