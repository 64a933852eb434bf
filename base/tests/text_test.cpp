/*
 * Tests text helpers on Unicode and broken input: trimming and splitting at white space, lossy
 * UTF-8 decoding and HTML escaping. Many characters are written as escaped bytes, so that
 * invisible and ill-formed ones can be told apart. Literals split in two, such as "\xA0" "b", keep
 * the hex escape from swallowing a following letter that is also a hex digit.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

// Every character with the White_Space property, as UTF-8.
const char* const kWhiteSpace[] = {
    "\t", "\n", "\v", "\f", "\r", " ", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
    "\xE2\x80\x80", "\xE2\x80\x85", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9",
    "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

TEST(TrimWhiteSpace, RemovesEveryWhiteSpaceCharacterAtBothEnds) {
  for (const char* space : kWhiteSpace) {
    SCOPED_TRACE(testing::PrintToString(space));
    // The inner space must survive, and the two at the end show that trimming goes on past the
    // first.
    const std::string padded = std::string(space) + "0" + space + "0" + space + space;
    EXPECT_EQ(trim_white_space(padded), std::string("0") + space + "0");
  }
}

TEST(TrimWhiteSpace, KeepsCharactersWithoutTheProperty) {
  const char* const kept[] = {
      "\xE2\x80\x8B",  // zero-width space
      "\xE2\x80\x8C",  // zero-width non-joiner
      "\xEF\xBB\xBF",  // byte order mark
      "\x1C",          // information separator, White_Space in some languages only
  };
  for (const char* text : kept) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(trim_white_space(text), text);
  }
}

TEST(TrimWhiteSpace, HandlesEmptyBlankAndInvalidInput) {
  EXPECT_EQ(trim_white_space(""), "");
  EXPECT_EQ(trim_white_space(" \t\xE3\x80\x80 "), "");
  EXPECT_EQ(trim_white_space(" \xFF "), "\xFF");
  // A truncated no-break space is not white space; it stays.
  EXPECT_EQ(trim_white_space("a \xC2"), "a \xC2");
  // Both bytes are continuation bytes without a lead. Read as Latin-1, A0 would be a no-break
  // space and would be cut.
  EXPECT_EQ(trim_white_space("\x80\xA0 "), "\x80\xA0");
  // An encoded surrogate (U+D800) is ill-formed and stays.
  EXPECT_EQ(trim_white_space(" \xED\xA0\x80 "), "\xED\xA0\x80");
  // The explicit length keeps the NUL in the string; NUL is not white space, so only the space
  // goes.
  const std::string with_nul("\0 ", 2);
  EXPECT_EQ(trim_white_space(with_nul), std::string_view("\0", 1));
}

TEST(TrimWhiteSpace, HandlesAMegabyteOfSpaces) {
  // At this length, a trim that copied the rest of the text for each space removed would take
  // quadratic time.
  const std::string spaces(1 << 20, ' ');
  EXPECT_EQ(trim_white_space(spaces + "x" + spaces), "x");
}

TEST(SplitWhiteSpace, DropsEmptyPiecesBetweenAnyWhiteSpace) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(split_white_space(""), Pieces{});
  EXPECT_EQ(split_white_space(" \r\n "), Pieces{});
  EXPECT_EQ(split_white_space("one"), Pieces{"one"});
  EXPECT_EQ(split_white_space("\r\nHKEY\\x\r\n    Installer Language    REG_SZ    1065\r\n\r\n"),
            (Pieces{"HKEY\\x", "Installer", "Language", "REG_SZ", "1065"}));
  EXPECT_EQ(split_white_space("a\xC2\xA0" "b\xE3\x80\x80" "c"), (Pieces{"a", "b", "c"}));
  // An ill-formed byte and a genuine U+FFFD are both ordinary text for a piece, and splitting
  // leaves them unchanged.
  EXPECT_EQ(split_white_space("\xFF \xEF\xBF\xBD"), (Pieces{"\xFF", "\xEF\xBF\xBD"}));
}

TEST(DecodeUtf8Lossy, ReplacesEachIllFormedSequence) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  // The count follows the maximal subparts: E2 82 is a good beginning cut short and gives one
  // replacement, but ED may not be followed by A0, so ED, A0 and 80 give one each.
  const Case cases[] = {
      {"plain", "plain"},
      {"\xD9\x81\xD8\xA7", "\xD9\x81\xD8\xA7"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"\xE2\x82", "\xEF\xBF\xBD"},                         // truncated sequence: one replacement
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},             // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(decode_utf8_lossy(c.bytes), c.text);
  }
  EXPECT_EQ(decode_utf8_lossy(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(EscapeHtml, WritesTheFourEntitiesOnce) {
  EXPECT_EQ(escape_html("a & b < c > d \"e\" 'f'"), "a &amp; b &lt; c &gt; d &quot;e&quot; 'f'");
  // An ampersand in the input is escaped even where it already begins an entity, while those that
  // the escaping adds are not escaped again.
  EXPECT_EQ(escape_html("&lt;"), "&amp;lt;");
  EXPECT_EQ(escape_html("\xD8\xB3\xD8\xA7\xD9\x86\xD9\x88\xD9\x88"), "\xD8\xB3\xD8\xA7\xD9\x86\xD9\x88\xD9\x88");
  EXPECT_EQ(escape_html(""), "");
}

}  // namespace
}  // namespace base
