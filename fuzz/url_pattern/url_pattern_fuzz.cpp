// The address pattern matcher: "pattern\naddress". Compiling and matching never crash.
#include "base/url.h"
#include "base/url_pattern.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [source, address] = fuzz::split_at_line_feed(fuzz::as_text(data, size));
  auto pattern = base::UrlPattern::compile(source);
  if (!pattern) return 0;
  fuzz::require(pattern->source() == source, "a pattern keeps its source");
  for (std::string_view component : {pattern->protocol(), pattern->username(), pattern->password(),
                                     pattern->hostname(), pattern->port(), pattern->pathname(), pattern->search(),
                                     pattern->hash()}) {
    (void)component.size();
  }
  if (auto url = base::parse_url(address)) (void)pattern->matches(*url);
  return 0;
}
