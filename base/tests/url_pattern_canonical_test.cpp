#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/url_pattern.h"
#include "url_pattern_match_case.h"

namespace base {
namespace {

// Each piece of a pattern goes through the URL parser's rules for its component:
// tabs and newlines are dropped (the user name and password, which are set rather
// than parsed, encode them instead), ill-formed UTF-8 reads as U+FFFD, and nothing
// is trimmed, since the pattern text is not a whole address.
TEST(UrlPatternCanonical, PiecesFollowTheParsersRulesForTheirComponent) {
  const MatchCase cases[] = {
      // Tabs and newlines.
      {"https://h.example/?a\tb", "https://h.example/?a\tb", true},
      {"https://h.example/?a\tb", "https://h.example/?ab", true},
      {"https://h.example/?a\tb", "https://h.example/?a%09b", false},
      {"https://h.example/p\n\r/q", "https://h.example/p/q", true},
      {"https://h.example/*#x\ty", "https://h.example/z#xy", true},
      {"ht\ttps://h.example", "https://h.example/", true},
      {"\thttps://h.example", "https://h.example/", true},
      {"https://h.ex\nample", "https://h.example/", true},
      {"https://*.ex\nample", "https://a.example/", true},
      {"https://h.example:84\t43", "https://h.example:8443/", true},
      {"https://h.example:4\t43", "https://h.example/", true},
      {"https://h.example:\t", "https://h.example/", true},
      {"https://h.example:\t", "https://h.example:8443/", false},
      {"https://u\tx@h.example", "https://u%09x@h.example/", true},
      {"https://u\tx@h.example", "https://u\tx@h.example/", false},  // the address loses its tab
      {"https://u:\tw@h.example", "https://u:%09w@h.example/", true},
      // UTF-8 repair.
      {"https://u\xFF@h.example/#\xFF", "https://u\xFF@h.example/#\xFF", true},
      {"https://u\xFF@h.example/#\xFF", "https://u%EF%BF%BD@h.example/#%EF%BF%BD", true},
      {"https://u\xFF@h.example/#\xFF", "https://u%FF@h.example/#%FF", false},
      {"https://u:\xC3@h.example", "https://u:\xC3@h.example/", true},
      {"https://h.example/\xE2\x82/*", "https://h.example/\xE2\x82/x", true},
      {"https://h.example/*\xED\xA0\x80", "https://h.example/a\xED\xA0\x80", true},
      {"https://h.example/?\xF0\x9F", "https://h.example/?\xF0\x9F", true},
      {"https://h.example/#caf\xC3\xA9", "https://h.example/#caf%C3%A9", true},
      {"foo://h.example/\xFF", "foo://h.example/%EF%BF%BD", true},
      // No trimming.
      {"https://h.example/a ?q", "https://h.example/a ?q", true},
      {"https://h.example/a ?q", "https://h.example/a?q", false},
      {"https://h.example/a \t", "https://h.example/a%20", true},
      {"https://h.example/*a ", "https://h.example/xa%20", true},
      {"https://h.example/*a\x01", "https://h.example/xa%01", true},
      {"https://h.example/* ", "https://h.example/x", false},
      {"https://h.example/?q ", "https://h.example/?q%20", true},
      {"https://h.example/?q ", "https://h.example/?q ", false},  // the address loses its space
      {"https://h.example/#f ", "https://h.example/#f%20", true},
      {"foo://h.example/a ", "foo://h.example/a%20", true},
  };
  for (const MatchCase& c : cases) expect_matches(c);
}

TEST(UrlPatternCanonical, RefusesPiecesThatTheParserRefusesUntrimmed) {
  const char* const sources[] = {
      " https://h.example",   // a protocol with a space
      "https://h.example ",   // a host name with a space
      "\t://h.example",       // a protocol of nothing but a tab
      "https://\t",           // a host name of nothing but a tab
  };
  for (const char* source : sources) {
    SCOPED_TRACE(testing::PrintToString(std::string(source)));
    const auto pattern = UrlPattern::compile(source);
    ASSERT_FALSE(pattern.has_value());
    EXPECT_FALSE(pattern.error().empty());
  }
}

// The characters that are pattern syntax, written with a backslash to stand for themselves.
std::string escape_pattern_syntax(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (std::string_view("+*?:{}()\\").find(c) != std::string_view::npos) escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

TEST(UrlPatternCanonical, TheSerialisationOfAnAddressAsAPatternMatchesThatAddress) {
  const char* const addresses[] = {
      "https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2",
      "https://h.example/a ?q",
      "https://h.example/?a\tb",
      "https://u\xFF@h.example/#\xFF",
      "https://user:pa:ss@h.example:8443/x/y/",
      "https://:secret@h.example/",
      "https://h.example/a*b+c?d=(e)&f={g}#h:i",
      "https://a*b.example/",
      "https://h.example/%2e/%2E%2e/x/%2Fy",
      "https://h.example/caf\xC3\xA9/\xE2\x82/?q='x' \"y\"#<\xF0\x9F\x98\x80>",
      "https://H.EXAMPLE/./a/../b/",
      "https://\xC3\xA9.example/",
      "https://xn--mgba3a4f16a.ir/",
      "https://127.1/",
      "https://[::1]:8443/",
      "https://[2001:db8::1]/p",
      "http://h.example:80/",
      "ws://h.example:1/a\\b",
      "wss://h.example/",
      "file:///C:/x/y",
      "foo://h.example/a b/\\c?d e#f\x01g",
      "foo://h.example",
      "foo:/a/b",
      "mailto:someone@h.example",
      "data:text/plain,hi there",
      "javascript:void(0)",
      "https://h.example/?",
      "https://h.example/#",
      "https://h.example/?#",
  };
  for (const char* address : addresses) {
    SCOPED_TRACE(testing::PrintToString(std::string(address)));
    const auto url = parse_url(address);
    ASSERT_TRUE(url.has_value()) << url.error();
    const std::string source = escape_pattern_syntax(url->href());
    SCOPED_TRACE(source);
    const auto pattern = UrlPattern::compile(source);
    ASSERT_TRUE(pattern.has_value()) << pattern.error();
    EXPECT_TRUE(pattern->matches(*url));
  }
}

}  // namespace
}  // namespace base
