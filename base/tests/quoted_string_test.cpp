#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace base {
namespace {

struct QuotedCase {
  std::string text;
  std::string literal;
};

TEST(QuotedStringForm, EscapesExactlyTheListedCharacters) {
  const QuotedCase cases[] = {
      {"", "\"\""},
      {"fa", "\"fa\""},
      {"it's a space", "\"it's a space\""},
      {std::string("\0", 1), "\"\\0\""},
      {"\t\n\r", "\"\\t\\n\\r\""},
      {"a\\b\"c", "\"a\\\\b\\\"c\""},
      {"\x7F", "\"\\u{7f}\""},                    // DEL, Cc
      {"\x01", "\"\\u{1}\""},                     // Cc
      {"\xC2\xA0", "\"\\u{a0}\""},                // no-break space, Zs
      {"\xE3\x80\x80", "\"\\u{3000}\""},          // ideographic space, Zs
      {"\xE2\x80\x8C", "\"\\u{200c}\""},          // zero-width non-joiner: Cf and Grapheme_Extend
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u{2028}\\u{2029}\""},  // Zl, Zp
      {"\xEE\x80\x80", "\"\\u{e000}\""},          // private use, Co
      {"\xF4\x8F\xBF\xBF", "\"\\u{10ffff}\""},    // noncharacter, Cn
      {"\xCC\x81", "\"\\u{301}\""},               // combining acute accent, Grapheme_Extend
      {"\xEF\xBE\x9E", "\"\\u{ff9e}\""},          // halfwidth voiced sound mark: a letter (Lm), yet Grapheme_Extend
      {"\xE2\x80\x8D", "\"\\u{200d}\""},          // zero-width joiner, Cf
      {"<script>", "\"<script>\""},
      {"https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2",
       "\"https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2\""},
      {"\xF0\x9F\x93\xA1", "\"\xF0\x9F\x93\xA1\""},  // satellite antenna, printable
  };
  for (const QuotedCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(quoted_string_form(c.text), c.literal);
  }
}

TEST(QuotedStringForm, KeepsPersianLettersAndEscapesTheKasra) {
  // TAB, a double quote, and the word "پیوندِ" whose kasra (U+0650) is a combining mark.
  const std::string word = "\xD9\xBE\xDB\x8C\xD9\x88\xD9\x86\xD8\xAF";
  EXPECT_EQ(quoted_string_form("\t\"" + word + "\xD9\x90"),
            "\"\\t\\\"" + word + "\\u{650}\"");
}

TEST(QuotedStringForm, NulBeforeADigitIsNotReadAsAnOctalEscape) {
  EXPECT_EQ(quoted_string_form(std::string("\0" "1", 2)), "\"\\u{0}1\"");
  EXPECT_EQ(quoted_string_form(std::string("\0" "a", 2)), "\"\\0a\"");
}

TEST(QuotedStringForm, WritesIllFormedBytesAsReplacementCharacter) {
  EXPECT_EQ(quoted_string_form("a\xFF" "b"), "\"a\xEF\xBF\xBD" "b\"");
  EXPECT_EQ(quoted_string_form("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

TEST(QuotedStringForm, HandlesAMegabyteOfQuotes) {
  const std::string quotes(1 << 20, '"');
  const std::string literal = quoted_string_form(quotes);
  EXPECT_EQ(literal.size(), 2 * quotes.size() + 2);
}

}  // namespace
}  // namespace base
