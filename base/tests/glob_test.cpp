/*
 * Pins down the glob language of GlobPattern: which texts a pattern matches, which patterns fail
 * to compile, and how it deals with odd bytes and long input. The match tests are tables of
 * pattern, text and expected answer, run row by row through expect_glob, which compiles the
 * pattern anew for each row.
 */
#include "base/glob.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

struct GlobCase {
  const char* pattern;
  const char* text;
  bool matches;
};

void expect_glob(const GlobCase& c) {
  SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
  const auto pattern = GlobPattern::compile(c.pattern);
  // The assertion returns from this helper only, so a pattern that does not compile ends its own
  // row and the later rows still run.
  ASSERT_TRUE(pattern.has_value()) << pattern.error();
  EXPECT_EQ(pattern->matches(c.text), c.matches);
  EXPECT_EQ(pattern->source(), c.pattern);
}

TEST(GlobPattern, MatchesWholeLabels) {
  // Some star rows need a second try: in "*aab" against "aaab", a star that takes nothing fails at
  // the third character, and only one that takes a single "a" leads to a match.
  const GlobCase cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "mai", false},
      {"main", "", false},
      {"tovik-battle-*", "tovik-battle-", true},
      {"tovik-battle-*", "tovik-battle-7", true},
      {"tovik-battle-*", "tovik-battle", false},
      {"tovik-battle-*", "x-tovik-battle-1", false},
      {"private-*", "private-a/b", true},
      {"private-*", "private", false},
      {"*", "", true},
      {"*", "anything at all", true},
      {"**", "ab", true},
      {"a*b*c", "abc", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*ab", "aab", true},
      {"*ab", "abab", true},
      {"*aab", "aaab", true},
      {"?", "a", true},
      {"?", "", false},
      {"?", "ab", false},
      {"a?c", "abc", true},
      {"?", "\xD8\xA8", true},       // one Persian letter, two bytes
      {"??", "\xD8\xA8", false},
      {"", "", true},
      {"", "a", false},
  };
  for (const GlobCase& c : cases) expect_glob(c);
}

TEST(GlobPattern, MatchesBracketSets) {
  // A "]" right after "[" or "[!" is a member of the set, and a "-" at either end stands for
  // itself.
  const GlobCase cases[] = {
      {"[abc]", "b", true},
      {"[abc]", "d", false},
      {"[a-c]x", "bx", true},
      {"[a-c]x", "Bx", false},
      {"[!a-c]", "d", true},
      {"[!a-c]", "a", false},
      {"[]]", "]", true},
      {"[!]]", "a", true},
      {"[!]]", "]", false},
      {"[a-]", "-", true},
      {"[-a]", "-", true},
      {"[*?]", "*", true},
      {"[*?]", "x", false},
      {"w[0-9][0-9]", "w42", true},
      {"w[0-9][0-9]", "w4", false},
      {"[\xD8\xA7-\xDB\x8C]", "\xD8\xA8", true},  // a range of Persian letters
  };
  for (const GlobCase& c : cases) expect_glob(c);
}

TEST(GlobPattern, TreatsSlashAndBackslashAsOneCharacter) {
  // "[Z-a]" spans 0x5A to 0x61 and so holds the backslash, 0x5C; "/" matches through it although
  // its own code, 0x2F, lies outside.
  const GlobCase cases[] = {
      {"a/b", "a\\b", true},
      {"a\\b", "a/b", true},
      {"a\\b", "a\\b", true},
      {"[/]", "\\", true},
      {"[\\]", "/", true},
      {"[!/]", "\\", false},
      {"[Z-a]", "/", true},  // the range holds the backslash
      {"*/x", "dir\\x", true},
  };
  for (const GlobCase& c : cases) expect_glob(c);
}

TEST(GlobPattern, RefusesMalformedSets) {
  // In "a[]" the "]" counts as the first member, which leaves the set unclosed.
  for (const char* source : {"[", "[abc", "[!", "a[]", "[z-a]"}) {
    SCOPED_TRACE(source);
    const auto pattern = GlobPattern::compile(source);
    ASSERT_FALSE(pattern.has_value());
    EXPECT_FALSE(pattern.error().empty());
  }
}

TEST(GlobPattern, HandlesInvalidUtf8AndNulBytes) {
  const std::string invalid = "a\xFF\xC3";
  const auto exact = GlobPattern::compile(invalid);
  ASSERT_TRUE(exact.has_value());
  EXPECT_TRUE(exact->matches(invalid));
  EXPECT_FALSE(exact->matches("a\xFF"));
  const auto any_two = GlobPattern::compile("a??");
  ASSERT_TRUE(any_two.has_value());
  EXPECT_TRUE(any_two->matches(invalid));
  const std::string with_nul("a\0b", 3);
  const auto nul = GlobPattern::compile(with_nul);
  ASSERT_TRUE(nul.has_value());
  EXPECT_TRUE(nul->matches(with_nul));
  EXPECT_FALSE(nul->matches("a"));
}

TEST(GlobPattern, StaysFastOnLongTextsWithManyStars) {
  // The text holds no "b", so a matcher that tried every placement of the stars would practically
  // never finish.
  const std::string text(1 << 20, 'a');
  const auto pattern = GlobPattern::compile("*a*a*a*b");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_FALSE(pattern->matches(text));
  const auto prefix = GlobPattern::compile("a*");
  ASSERT_TRUE(prefix.has_value());
  EXPECT_TRUE(prefix->matches(text));
}

}  // namespace
}  // namespace base
