#include "main/panel_host.h"

bool is_on_panel_host(const base::Url& address, const base::Url& panel) {
  return address.scheme() == "https" && address.host().has_value() && address.host() == panel.host();
}
