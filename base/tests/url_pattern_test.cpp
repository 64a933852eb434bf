#include "base/url_pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "url_pattern_match_case.h"

namespace base {
namespace {

TEST(UrlPattern, PlatformHostMatchesAnyPathOnTheDefaultPortOnly) {
  const MatchCase cases[] = {
      {"https://app.tovik.ir", "https://app.tovik.ir/", true},
      {"https://app.tovik.ir", "https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2#top", true},
      {"https://app.tovik.ir", "https://APP.Tovik.IR/x", true},
      {"https://app.tovik.ir", "https://app.tovik.ir:443/x", true},
      {"https://app.tovik.ir", "https://app.tovik.ir:8443/x", false},
      {"https://app.tovik.ir", "http://app.tovik.ir/", false},
      {"https://app.tovik.ir", "https://web.tovik.ir/", false},
      {"https://app.tovik.ir", "https://app.tovik.ir.evil.example/", false},
      {"https://app.tovik.ir", "https://user:pw@app.tovik.ir/", true},
      {"HTTPS://APP.TOVIK.IR", "https://app.tovik.ir/", true},
  };
  for (const MatchCase& c : cases) expect_matches(c);
}

TEST(UrlPattern, WildcardHostMatchesEverySubdomainButNotTheDomain) {
  const MatchCase cases[] = {
      {"https://*.tovik.ir", "https://app.tovik.ir/", true},
      {"https://*.tovik.ir", "https://a.b.c.tovik.ir/deep/path?q#h", true},
      {"https://*.tovik.ir", "https://tovik.ir/", false},
      {"https://*.tovik.ir", "https://eviltovik.ir/", false},
      {"https://*.tovik.ir", "https://app.tovik.ir.evil.example/", false},
      {"https://*.tovik.ir", "https://app.tovik.ir:444/", false},
      {"https://*.tovik.ir", "http://app.tovik.ir/", false},
  };
  for (const MatchCase& c : cases) expect_matches(c);
}

TEST(UrlPattern, MatchesExplicitComponents) {
  const MatchCase cases[] = {
      {"https://app.tovik.ir:8443", "https://app.tovik.ir:8443/x", true},
      {"https://app.tovik.ir:8443", "https://app.tovik.ir/x", false},
      {"https://app.tovik.ir:443", "https://app.tovik.ir/x", true},
      {"https://app.tovik.ir:*", "https://app.tovik.ir:1234/", true},
      {"https://app.tovik.ir:*", "https://app.tovik.ir/", true},
      {"https://app.tovik.ir/app/*", "https://app.tovik.ir/app/sanevo", true},
      {"https://app.tovik.ir/app/*", "https://app.tovik.ir/other", false},
      {"https://app.tovik.ir/app/sanevo", "https://app.tovik.ir/app/sanevo?x=1", true},
      {"https://app.tovik.ir/a/*/c", "https://app.tovik.ir/a/b/b/c", true},
      {"https://app.tovik.ir/caf\xC3\xA9", "https://app.tovik.ir/caf%C3%A9", true},
      {"https://app.tovik.ir/x?standalone=1", "https://app.tovik.ir/x?standalone=1", true},
      {"https://app.tovik.ir/x?standalone=1", "https://app.tovik.ir/x?standalone=2", false},
      {"https://app.tovik.ir/*\\?standalone=*", "https://app.tovik.ir/y?standalone=2", true},
      {"https://app.tovik.ir/*#top", "https://app.tovik.ir/x#top", true},
      {"https://app.tovik.ir/*#top", "https://app.tovik.ir/x", false},
      {"https://app.tovik.ir/a\\*b", "https://app.tovik.ir/a*b", true},
      {"https://app.tovik.ir/a\\*b", "https://app.tovik.ir/axxb", false},
      {"https://u@app.tovik.ir", "https://u@app.tovik.ir/", true},
      {"https://u@app.tovik.ir", "https://app.tovik.ir/", false},
      {"http*://app.tovik.ir", "http://app.tovik.ir/", true},
      {"http*://app.tovik.ir", "https://app.tovik.ir/", true},
      {"*://app.tovik.ir", "wss://app.tovik.ir/", true},
      {"https://127.0.0.1", "https://127.0.0.1/", true},
      {"https://[::1]:8443", "https://[::1]:8443/", true},
  };
  for (const MatchCase& c : cases) expect_matches(c);
}

TEST(UrlPattern, FillsAndCanonicalisesComponents) {
  struct Case {
    const char* source;
    const char* protocol;
    const char* hostname;
    const char* port;
    const char* pathname;
  };
  const Case cases[] = {
      {"https://app.tovik.ir", "https", "app.tovik.ir", "", "*"},
      {"https://*.tovik.ir", "https", "*.tovik.ir", "", "*"},
      {"https://App.Tovik.IR/", "https", "app.tovik.ir", "", "*"},
      {"HTTPS://app.tovik.ir:0443/a/./b", "https", "app.tovik.ir", "", "/a/b"},
      {"https://app.tovik.ir:8443/x", "https", "app.tovik.ir", "8443", "/x"},
      {"https://xn--mgba3a4f16a.ir", "https", "xn--mgba3a4f16a.ir", "", "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const auto pattern = UrlPattern::compile(c.source);
    ASSERT_TRUE(pattern.has_value()) << pattern.error();
    EXPECT_EQ(pattern->source(), c.source);
    EXPECT_EQ(pattern->protocol(), c.protocol);
    EXPECT_EQ(pattern->hostname(), c.hostname);
    EXPECT_EQ(pattern->port(), c.port);
    EXPECT_EQ(pattern->pathname(), c.pathname);
    EXPECT_EQ(pattern->username(), "*");
    EXPECT_EQ(pattern->password(), "*");
    EXPECT_EQ(pattern->search(), "*");
    EXPECT_EQ(pattern->hash(), "*");
  }
}

TEST(UrlPattern, RefusesSyntaxItDoesNotSupport) {
  const char* const sources[] = {
      "https://:sub.tovik.ir",      // named group
      "https://app.tovik.ir/:id",   // named group
      "https://app.tovik.ir/(\\d+)",  // regular expression
      "https://{app.}?tovik.ir",    // group with modifier
      "https://app.tovik.ir/*?",    // modifier after a wildcard
      "https://app.tovik.ir/a+",    // modifier
      "https://app.tovik.ir/**",    // wildcard modifying a wildcard
      "https://app.tovik.ir/a\\",   // dangling escape
      "app.tovik.ir",               // no protocol and no base address
      "/app/sanevo",
      "",
      "ht tps://app.tovik.ir",      // not a protocol
      "https://app.tovik.ir:99999", // port out of range
      "https://app.tovik.ir:8a",
      "https://a@b@tovik.ir",       // "@" inside the host
      "https://*.tov ik.ir",
      "https://*.a%b.ir",           // forbidden domain characters beside a wildcard
      "https://*.a^b.ir",
      "https://*.a|b.ir",
      "https://*.a\x7f" "b.ir",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    const auto pattern = UrlPattern::compile(source);
    ASSERT_FALSE(pattern.has_value());
    EXPECT_FALSE(pattern.error().empty());
  }
}

// A ".." that removes the first segment of a path piece beside a wildcard leaves
// the piece without a canonical form; compiling such a pattern used to abort.
TEST(UrlPattern, RefusesADotDotSegmentThatRemovesAPieceBesideAWildcard) {
  const char* const sources[] = {
      "ws:/*k/..",
      "https://h/*x/..",
      "https://h/*x/../..",
      "https://h/a*x/%2e%2E",
      "https://h/*x\\\\..",  // an escaped backslash, a separator of special paths
      "https://h/*x/./../y",
      "https://h/*x/../-x/y",  // the segment after ".." looks like the removed one
      "https://h/*x/../*",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    const auto pattern = UrlPattern::compile(source);
    ASSERT_FALSE(pattern.has_value()) << pattern->pathname();
    EXPECT_NE(pattern.error().find("path"), std::string::npos) << pattern.error();
  }
}

TEST(UrlPattern, ResolvesDotSegmentsThatStayInsideTheirPiece) {
  struct Case {
    const char* source;
    const char* pathname;
  };
  const Case cases[] = {
      {"https://h/*x/a/..", "/*x/"},
      {"https://h/*x/./y", "/*x/y"},
      {"https://h/*..", "/*.."},    // joined to the text before it, not a segment
      {"https://h/*/../y", "/*/y"},  // a piece that begins a segment is parsed on its own
      {"https://h/a/../*", "/*"},
      {"foo://h/*x/..", "/*x/.."},   // paths of other schemes keep their dots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const auto pattern = UrlPattern::compile(c.source);
    ASSERT_TRUE(pattern.has_value()) << pattern.error();
    EXPECT_EQ(pattern->pathname(), c.pathname);
  }
}

TEST(UrlPattern, HandlesAMegabyteHostName) {
  const auto pattern = UrlPattern::compile("https://" + std::string(1 << 20, 'a') + ".tovik.ir");
  ASSERT_TRUE(pattern.has_value()) << pattern.error();
  const auto url = parse_url("https://app.tovik.ir/");
  ASSERT_TRUE(url.has_value());
  EXPECT_FALSE(pattern->matches(*url));
}

TEST(UrlPattern, BadBytesCompileOrAreRefusedWithoutCrashing) {
  for (const std::string& source : {std::string("https://\xFF\xFE.ir"), std::string("https://a\0b.ir", 14),
                                    std::string("https://app.tovik.ir/\xC3"), std::string(1 << 20, '*')}) {
    SCOPED_TRACE(testing::PrintToString(source.substr(0, 40)));
    const auto pattern = UrlPattern::compile(source);
    if (pattern) {
      EXPECT_EQ(pattern->source(), source);
    } else {
      EXPECT_FALSE(pattern.error().empty());
    }
  }
}

TEST(UrlPattern, LongWildcardMatchStaysLinear) {
  const auto pattern = UrlPattern::compile("https://*.tovik.ir/*a*b");
  ASSERT_TRUE(pattern.has_value()) << pattern.error();
  const auto url = parse_url("https://x.tovik.ir/" + std::string(1 << 20, 'a'));
  ASSERT_TRUE(url.has_value());
  EXPECT_FALSE(pattern->matches(*url));
}

}  // namespace
}  // namespace base
