/*
 * Checks the address and UTF-8 rules against inputs with known results. Most tests loop over a
 * table and name the current input with SCOPED_TRACE, so a failure shows which case broke.
 */
#include <gtest/gtest.h>

#include "shared_signin/handoff_address.h"
#include "url/unicode_text.h"

namespace shared_signin {
namespace {

TEST(PercentEncode, KeepsOnlyUnreservedBytes) {
  struct Case {
    std::string text, encoded;
  };
  // The case with a zero byte states its length of 3, because a string built from the bare literal
  // would stop at that byte and be empty.
  const Case cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {" ", "%20"},
      {"\xC3\xBC", "%C3%BC"},
      {"/?&=#+%", "%2F%3F%26%3D%23%2B%25"},
      {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(percent_encode(c.text), c.encoded);
  }
}

TEST(NextPath, KeepsPathQueryAndFragment) {
  struct Case {
    std::string address, next;
  };
  const Case cases[] = {
      {"https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2", "/app/sanevo?standalone=1&sv=1.0.0.2"},
      {"https://app.tovik.ir", "/"},
      {"https://app.tovik.ir?x=1", "/?x=1"},
      {"https://app.tovik.ir#top", "/#top"},
      {"https://app.tovik.ir///a//b", "/a//b"},
      {"https://app.tovik.ir//", "/"},
      {"app/x", "/x"},
      {"plain", "/"},
      {"https://user:pw@app.tovik.ir:8443/p?q#f", "/p?q#f"},
      {" \t https://app.tovik.ir/p \xE2\x80\x83\n", "/p"},
      {"a://b://c/d", "/c/d"},
      {"", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(next_path(c.address), c.next);
  }
}

// Runs the functions in sequence: the path keeps its own '?' and '&' until handoff_url encodes it,
// once, as a single parameter.
TEST(HandoffUrl, PanelAddressHandOff) {
  std::string next = next_path("https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2");
  EXPECT_EQ(percent_encode(next), "%2Fapp%2Fsanevo%3Fstandalone%3D1%26sv%3D1.0.0.2");
  EXPECT_EQ(handoff_url("https://app.tovik.ir", "t/k+1", next),
            "https://app.tovik.ir/api/sso/session?ticket=t%2Fk%2B1&next=%2Fapp%2Fsanevo%3Fstandalone%3D1%26sv%3D1.0.0.2");
}

TEST(UnicodeText, TrimsEveryWhiteSpaceCharacter) {
  // Covers one-, two- and three-byte characters, with both ends of the range U+2000 to U+200A.
  const char* spaces[] = {"\t", "\n", "\v", "\f", "\r", " ", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80",
                          "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
  for (const char* space : spaces) {
    SCOPED_TRACE(space);
    // Two characters at the back show that trimming repeats.
    EXPECT_EQ(trim_unicode_white_space(std::string(space) + "0" + space + space), "0");
  }
  // Not white space: zero-width space, and invalid bytes stay as they are.
  EXPECT_EQ(trim_unicode_white_space("\xE2\x80\x8B" "0"), "\xE2\x80\x8B" "0");
  // A lone \xA0 is a stray continuation byte, not U+00A0, which is C2 A0 in UTF-8; it also shields
  // the space before it.
  EXPECT_EQ(trim_unicode_white_space(" \xFF 0 \xA0"), "\xFF 0 \xA0");
}

TEST(UnicodeText, Utf8Validity) {
  EXPECT_TRUE(is_valid_utf8("/home/us\xC3\xA9r"));
  EXPECT_TRUE(is_valid_utf8("\xF0\x9F\x98\x80"));
  // In order: a byte UTF-8 never uses, a cut two-byte sequence, an overlong '/', a surrogate, a
  // value above U+10FFFF and a cut three-byte sequence.
  const char* invalid[] = {"\xFF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"};
  for (const char* text : invalid) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_FALSE(is_valid_utf8(text));
  }
}

}  // namespace
}  // namespace shared_signin
