#pragma once

#include <string>
#include <string_view>

#include "base/url.h"
#include "fuzz_input.h"

namespace fuzz {

// Touches every accessor, so that a component range outside the address is seen.
inline void read_every_component(const base::Url& url) {
  const std::string_view href = url.href();
  for (std::string_view part : {url.scheme(), url.protocol(), url.username(), url.password(), url.hostname(),
                                url.pathname(), url.search(), url.hash()}) {
    require(part.empty() || (part.data() >= href.data() && part.data() + part.size() <= href.data() + href.size()),
            "a component lies inside the address");
  }
  (void)url.host();
  (void)url.port_text();
  (void)url.query();
  (void)url.fragment();
  (void)url.origin();
  require(url.protocol() == std::string(url.scheme()) + ":", "the protocol is the scheme and a colon");
}

// A parsed address reads back, on its own, as itself.
inline void require_round_trip(const base::Url& url) {
  read_every_component(url);
  auto again = base::parse_url(url.href());
  require(again.has_value(), "a serialised address parses again");
  require(again->href() == url.href(), "a serialised address parses again to itself");
}

}  // namespace fuzz
