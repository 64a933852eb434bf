/*
 * Joins the base address, taken as it stands, with a ticket and next path encoded to remain single
 * query values.
 */
#include "shared_signin/handoff_address.h"

namespace shared_signin {

std::string handoff_url(std::string_view base_address, std::string_view ticket, std::string_view next) {
  std::string url(base_address);
  url += "/api/sso/session?ticket=";
  url += percent_encode(ticket);
  url += "&next=";
  url += percent_encode(next);
  return url;
}

}  // namespace shared_signin
