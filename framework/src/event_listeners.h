#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json.h"

namespace framework {

// A page-side listener, known by the id its page gave its handler.
struct PageListener {
  std::uint64_t handler = 0;
  std::string webview_label;
  std::string event;
  std::optional<std::string> target;  // none: events for any target
};

// Who listens to which event. Any thread.
class EventListeners {
 public:
  using NativeHandler = std::function<void(const framework::Json&)>;

  void add(PageListener listener);
  void remove(std::string_view webview_label, std::string_view event, std::uint64_t handler);
  // A page that navigated away took its handlers with it.
  void remove_webview(std::string_view webview_label);
  // Handler ids by web view label for one emission; `target` none reaches every listener,
  // a target reaches listeners aimed at it and the untargeted listeners of that web view.
  std::map<std::string, std::vector<std::uint64_t>, std::less<>> recipients(
      std::string_view event, const std::optional<std::string>& target) const;

  void add_native(std::string event, NativeHandler handler);
  std::vector<NativeHandler> native_recipients(std::string_view event) const;

 private:
  mutable std::mutex mutex_;
  std::vector<PageListener> page_;
  std::vector<std::pair<std::string, NativeHandler>> native_;
};

}  // namespace framework
