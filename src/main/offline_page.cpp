#include "main/offline_page.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "base/text.h"

namespace page {
std::string_view offline_page_template();
}

namespace {

struct Slot {
  std::string_view placeholder;
  std::string value;
};

// Fills every placeholder in one pass, so that no value is ever scanned for placeholders.
std::string fill_template(std::string_view text, std::span<const Slot> slots) {
  std::string out;
  std::size_t at = 0;
  for (auto open = text.find("{{"); open != std::string_view::npos; open = text.find("{{", at)) {
    const auto slot = std::ranges::find_if(
        slots, [&](const Slot& candidate) { return text.substr(open).starts_with(candidate.placeholder); });
    out.append(text.substr(at, open - at));
    if (slot == slots.end()) {
      out.append("{{");
      at = open + 2;
    } else {
      out.append(slot->value);
      at = open + slot->placeholder.size();
    }
  }
  out.append(text.substr(at));
  return out;
}

// The start address as a script literal whose "<" cannot end the script element.
std::string script_literal(std::string_view text) {
  const std::string quoted = base::quoted_string_form(text);
  std::string out;
  out.reserve(quoted.size());
  for (const char c : quoted) {
    if (c == '<') {
      out.append("\\u{3c}");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string offline_status_text(int web_error_status) {
  return "کدِ خطا · error " + std::to_string(web_error_status);
}

std::string offline_page_html(std::string_view display_name, std::string_view start_address,
                              int web_error_status) {
  const std::array slots{
      Slot{"{{display_name}}", base::escape_html(display_name)},
      Slot{"{{status_text}}", base::escape_html(offline_status_text(web_error_status))},
      Slot{"{{start_address}}", script_literal(start_address)},
  };
  return fill_template(page::offline_page_template(), slots);
}

void install_offline_hook(framework::PlatformWebView& view, std::string display_name,
                          std::string start_address) {
  view.set_builtin_error_page_enabled(false);
  // The platform web view outlives the handlers registered on it.
  view.on_navigation_completed(
      [&view, display_name = std::move(display_name),
       start_address = std::move(start_address)](const framework::NavigationCompleted& event) {
        if (event.is_success || event.web_error_status == kWebErrorStatusOperationCanceled) return;
        view.navigate_to_string(offline_page_html(display_name, start_address, event.web_error_status));
      });
}
