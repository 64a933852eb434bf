#include "main/init_scripts.h"

#include "base/text.h"
#include "build_settings.h"
#include "main/fatal_stop.h"

namespace page {
std::string_view page_script_source();
}

namespace {

constexpr std::string_view kDomainPlaceholder = "@PLATFORM_DOMAIN@";

std::string page_global(std::string_view name, std::string_view value) {
  return "window." + std::string(name) + "=" + base::quoted_string_form(value) + ";\n";
}

}  // namespace

const std::string& page_script() {
  static const std::string script = [] {
    std::string text(page::page_script_source());
    const auto at = text.find(kDomainPlaceholder);
    if (at == std::string::npos) fatal_stop("the embedded page script has no platform domain placeholder");
    text.replace(at, kDomainPlaceholder.size(), base::quoted_string_form(build_settings::kPlatformDomain));
    return text;
  }();
  return script;
}

std::string main_window_init_script(std::string_view start_address, std::string_view boot_language) {
  return page_global("__TK_PANEL_URL", start_address) + page_global("__TK_BOOT_LANG", boot_language) +
         page_script();
}

std::string further_window_init_script(std::string_view panel_url) {
  return page_global("__TK_PANEL_URL", panel_url) + page_script();
}
