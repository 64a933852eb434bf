// The address pattern matcher: "pattern\naddress". Compiling and matching never crash; a
// refused pattern says why and a compiled one keeps its source. Built with FUZZ_MUST_MATCH
// (the replay of must_match/), the pattern must also compile and match the address.
#include "base/url.h"
#include "base/url_pattern.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [source, address] = fuzz::split_at_line_feed(fuzz::as_text(data, size));
  auto pattern = base::UrlPattern::compile(source);
  const auto url = base::parse_url(address);
#ifdef FUZZ_MUST_MATCH
  fuzz::require(pattern.has_value() && url.has_value() && pattern->matches(*url), "the pattern matches the address");
#endif
  if (!pattern) {
    fuzz::require(!pattern.error().empty(), "a refused pattern says why");
    return 0;
  }
  fuzz::require(pattern->source() == source, "a pattern keeps its source");
  for (std::string_view component : {pattern->protocol(), pattern->username(), pattern->password(),
                                     pattern->hostname(), pattern->port(), pattern->pathname(), pattern->search(),
                                     pattern->hash()}) {
    (void)component.size();
  }
  if (url) (void)pattern->matches(*url);
  return 0;
}
