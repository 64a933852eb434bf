#include <condition_variable>
#include <mutex>
#include <thread>

#include "gtk/app_impl.h"
#include "gtk/ui_thread_id.h"

namespace framework {
namespace {

std::atomic<std::thread::id> ui_thread_id;

gboolean run_posted(gpointer data) {
  auto* work = static_cast<std::function<void()>*>(data);
  (*work)();
  return G_SOURCE_REMOVE;
}

void delete_posted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void set_ui_thread_to_this() { ui_thread_id = std::this_thread::get_id(); }

void post_to_ui_thread(std::function<void()> work) {
  // Always later, never inline: a reply posted from inside a handler runs after it.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(work)), delete_posted);
}

void run_on_ui_thread_without_waiting(std::function<void()> work) {
  if (detail::on_ui_thread()) work();
  else post_to_ui_thread(std::move(work));
}

namespace detail {

bool on_ui_thread() { return ui_thread_id.load() == std::this_thread::get_id(); }

void run_on_ui_thread_and_wait(const std::function<void()>& work) {
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  post_to_ui_thread([&] {
    work();
    std::lock_guard lock(mutex);
    done = true;
    done_signal.notify_one();
  });
  std::unique_lock lock(mutex);
  done_signal.wait(lock, [&] { return done; });
}

}  // namespace detail
}  // namespace framework
