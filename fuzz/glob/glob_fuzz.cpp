// The glob matcher: "pattern\ntext". A pattern without "*", "?" and "[" matches its own text.
#include "base/glob.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [source, text] = fuzz::split_at_line_feed(fuzz::as_text(data, size));
  auto pattern = base::GlobPattern::compile(source);
  if (!pattern) return 0;
  fuzz::require(pattern->source() == source, "a glob keeps its source");
  (void)pattern->matches(text);
  if (source.find_first_of("*?[") == std::string_view::npos) {
    fuzz::require(pattern->matches(source), "a glob of plain characters matches its own text");
  }
  return 0;
}
