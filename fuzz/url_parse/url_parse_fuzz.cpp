// The address parser without a base: never a crash, and what it gives parses again to itself.
#include "base/url.h"
#include "fuzz_input.h"
#include "url_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto url = base::parse_url(fuzz::as_text(data, size))) fuzz::require_round_trip(*url);
  return 0;
}
