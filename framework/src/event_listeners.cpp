/*
 * Keeps page listeners and native handlers in two lists under one mutex and works out whom an
 * emission reaches. Look-ups return copies, so a caller can run handlers after the lock is
 * released, and a handler may itself add or remove listeners.
 */
#include "event_listeners.h"

#include <algorithm>

namespace framework {

void EventListeners::add(PageListener listener) {
  std::lock_guard lock(mutex_);
  page_.push_back(std::move(listener));
}

void EventListeners::remove(std::string_view webview_label, std::string_view event, std::uint64_t handler) {
  std::lock_guard lock(mutex_);
  // Handler ids come from the pages, so two pages may use the same number; label and event must
  // match too.
  std::erase_if(page_, [&](const PageListener& l) {
    return l.handler == handler && l.event == event && l.webview_label == webview_label;
  });
}

void EventListeners::remove_webview(std::string_view webview_label) {
  std::lock_guard lock(mutex_);
  std::erase_if(page_, [&](const PageListener& l) { return l.webview_label == webview_label; });
}

std::map<std::string, std::vector<std::uint64_t>, std::less<>> EventListeners::recipients(
    std::string_view event, const std::optional<std::string>& target) const {
  std::map<std::string, std::vector<std::uint64_t>, std::less<>> found;
  std::lock_guard lock(mutex_);
  for (const PageListener& l : page_) {
    if (l.event != event) continue;
    // For target "main", a listener aimed at "main" is reached from whichever web view it sits in,
    // an untargeted one only in web view "main".
    const bool reached = !target || (l.target ? *l.target == *target : l.webview_label == *target);
    if (reached) found[l.webview_label].push_back(l.handler);
  }
  return found;
}

void EventListeners::add_native(std::string event, NativeHandler handler) {
  std::lock_guard lock(mutex_);
  native_.emplace_back(std::move(event), std::move(handler));
}

std::vector<EventListeners::NativeHandler> EventListeners::native_recipients(std::string_view event) const {
  std::vector<NativeHandler> found;
  std::lock_guard lock(mutex_);
  for (const auto& [name, handler] : native_) {
    if (name == event) found.push_back(handler);
  }
  return found;
}

}  // namespace framework
