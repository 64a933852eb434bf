/*
 * Checks percent encoding and decoding against tables of exact results. Apart from a control-byte
 * row, the encode cases pass one shared ASCII string through every listed set, so two rows differ
 * only where their sets disagree. The decode cases mix whole, cut-off and non-hex escapes.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "base/percent_encode.h"

namespace {

using base::PercentEncodeSet;

TEST(PercentEncode, EncodesEachSetsOwnBytes) {
  struct Case {
    PercentEncodeSet set;
    std::string_view input;
    std::string_view encoded;
  };
  // Holds all ASCII punctuation plus the ends of the digit and letter ranges. The % stays bare in
  // every set but kComponent, where it becomes %25.
  constexpr std::string_view kAscii = " !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~";
  const Case cases[] = {
      {PercentEncodeSet::kC0Control, "\x01\x1F\x7F\xC3\xA9", "%01%1F%7F%C3%A9"},
      {PercentEncodeSet::kC0Control, kAscii, kAscii},
      {PercentEncodeSet::kFragment, kAscii, "%20!%22#$%&'()*+,-./09:;%3C=%3E?@AZ[\\]^_%60az{|}~"},
      {PercentEncodeSet::kQuery, kAscii, "%20!%22%23$%&'()*+,-./09:;%3C=%3E?@AZ[\\]^_`az{|}~"},
      {PercentEncodeSet::kSpecialQuery, kAscii, "%20!%22%23$%&%27()*+,-./09:;%3C=%3E?@AZ[\\]^_`az{|}~"},
      {PercentEncodeSet::kPath, kAscii, "%20!%22%23$%&'()*+,-./09:;%3C=%3E%3F@AZ[\\]%5E_%60az%7B|%7D~"},
      {PercentEncodeSet::kUserinfo, kAscii,
       "%20!%22%23$%&'()*+,-.%2F09%3A%3B%3C%3D%3E%3F%40AZ%5B%5C%5D%5E_%60az%7B%7C%7D~"},
      {PercentEncodeSet::kComponent, kAscii,
       "%20!%22%23%24%25%26'()*%2B%2C-.%2F09%3A%3B%3C%3D%3E%3F%40AZ%5B%5C%5D%5E_%60az%7B%7C%7D~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(base::percent_encode(c.input, c.set), c.encoded);
  }
}

TEST(PercentEncode, DecodesOnlyCompleteEscapes) {
  // A broken escape stays as written. The NUL case needs an explicit length, since a view built
  // from the bare literal would end up empty.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"%41%62", "Ab"}, {"%", "%"}, {"%4", "%4"}, {"%zz%4g", "%zz%4g"}, {"a%2", "a%2"}, {"%25%32", "%2"},
      {"%C3%A9", "\xC3\xA9"}, {"%00", std::string_view("\0", 1)},
  };
  for (const auto& [input, decoded] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(base::percent_decode(input), decoded);
  }
}

}  // namespace
