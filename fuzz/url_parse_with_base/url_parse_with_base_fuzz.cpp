// The address parser against a base: "base\ninput". What it gives parses again, with and
// without the base, to itself.
#include "base/url.h"
#include "fuzz_input.h"
#include "url_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [base_text, input] = fuzz::split_at_line_feed(fuzz::as_text(data, size));
  auto base = base::parse_url(base_text);
  if (!base) return 0;
  auto url = base::parse_url(input, *base);
  if (!url) return 0;
  fuzz::require_round_trip(*url);
  auto against_base = base::parse_url(url->href(), *base);
  fuzz::require(against_base.has_value() && against_base->href() == url->href(),
                "a serialised address parses against its base to itself");
  return 0;
}
