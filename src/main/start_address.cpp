#include "main/start_address.h"

#include "base/url.h"
#include "main/panel_address.h"
#include "main/panel_host.h"

std::string choose_start_address(const std::vector<std::string>& args) {
  if (args.size() < 2) return std::string(panel_address);
  const std::string& candidate = args[1];
  const auto parsed = base::parse_url(candidate);
  const auto panel = base::parse_url(panel_address);
  if (!parsed || !panel || !is_on_panel_host(*parsed, *panel)) return std::string(panel_address);
  return candidate;
}
