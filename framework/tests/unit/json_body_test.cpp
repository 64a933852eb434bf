/*
 * Compares parse_json_body with Json::parse on tables of texts and on generated ones. Text that is
 * JSON must give the same value from both, down to the kind of each number and the order of
 * members, and malformed text must give one fixed error. Most tests go through two helpers, one
 * that expects agreement and one that expects refusal. The generated texts move special bytes
 * through a string, vary the size of objects with repeated keys, and write a value out to read it
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json_body.h"

namespace framework {
namespace {

using namespace std::string_literals;

// The value's text with the kind of every number marked, since argument texts tell a command
// unsigned, signed and floating point numbers apart and equality of values does not.
std::string with_kinds(const Json& value) {
  // The value [1, -1, 1.0] becomes `[u1,i-1,f1.0,]`. The trailing comma does no harm, as the
  // result is only compared with another text made here.
  switch (value.type()) {
    case Json::value_t::number_unsigned: return "u" + value.dump();
    case Json::value_t::number_integer: return "i" + value.dump();
    case Json::value_t::number_float: return "f" + value.dump();
    case Json::value_t::array: {
      std::string text = "[";
      for (const auto& item : value) text += with_kinds(item) + ",";
      return text + "]";
    }
    case Json::value_t::object: {
      std::string text = "{";
      // Dumping the key through Json quotes and escapes it, so a key holding quotes or colons
      // cannot blur into its neighbours. Members follow iteration order, so a difference in order
      // shows as well.
      for (const auto& [key, member] : value.items()) text += Json(key).dump() + ":" + with_kinds(member) + ",";
      return text + "}";
    }
    // Strings, booleans and null need no mark, since their dumps already differ.
    default: return value.dump();
  }
}

// A failed ASSERT leaves only this helper, so a caller's loop goes on to its next text.
void expect_read_as_the_json_reader_does(std::string_view text) {
  // Cutting at 200 bytes may split a UTF-8 sequence; the replace handler keeps dump from throwing
  // on it, and ASCII output shows control and non-ASCII bytes as escapes.
  SCOPED_TRACE(testing::Message() << "text: "
                                  << Json(std::string(text.substr(0, 200))).dump(-1, ' ', true, Json::error_handler_t::replace));
  // With exceptions off, a text that is not JSON gives a discarded value. The check below stops on
  // it, so a wrong entry in a table is not mistaken for a difference between the readers.
  const Json expected = Json::parse(text, nullptr, false);
  ASSERT_FALSE(expected.is_discarded());
  const auto read = parse_json_body(text);
  ASSERT_TRUE(read.has_value()) << read.error();
  // This also catches a lost sign of zero: 0.0 and -0.0 are equal as values but are written
  // differently.
  EXPECT_EQ(with_kinds(*read), with_kinds(expected));
  EXPECT_EQ(*read, expected);
}

void expect_refused_as_not_json(std::string_view text) {
  SCOPED_TRACE(testing::Message() << "text: " << Json(std::string(text)).dump(-1, ' ', true, Json::error_handler_t::replace));
  const auto read = parse_json_body(text);
  // The message is built only when the assertion fails, which is when `read` holds a value to
  // dump.
  ASSERT_FALSE(read.has_value()) << read->dump();
  EXPECT_EQ(read.error(), "arguments are not JSON");
}

TEST(JsonBodyTest, ReadsValuesAsTheJsonReaderDoes) {
  // With repeated keys, {"a": 1, "b": 2, "a": [3], "c": 4, "b": {"x": 5}} reads as a = [3], b =
  // {"x": 5}, c = 4, in that order.
  const char* texts[] = {
      R"({"text": "h\u00e9llo \"q\"", "n": 5, "neg": -1, "f": 5.0, "big": 18446744073709551615})",
      R"([1, [2, {"a": null}], true, false])",
      R"("just text")", "{}", "[]", "true", "false", "null", " \t\r\n[ \t\r\n1 \t\r\n, {\n\"a\" :\t2 } ]\r\n",
      R"({"a": {}, "b": [], "c": [[]], "d": [{}], "": ""})",
      R"({"dup": 1, "dup": 2})", R"({"a": 1, "b": 2, "a": [3], "c": 4, "b": {"x": 5}})",
      R"({"same": {"inner": 1}, "same": "flat"})", R"([{"k": 1, "k": 2}, {"k": 3}])",
  };
  for (const char* text : texts) expect_read_as_the_json_reader_does(text);
}

TEST(JsonBodyTest, ReadsNumbersOfEveryKindAsTheJsonReaderDoes) {
  // Many of these sit on an edge. 18446744073709551615 is the largest unsigned integer and one
  // more becomes a floating point; -9223372036854775808 is the smallest signed one.
  // 9007199254740993 is 2^53 + 1, exact as an integer, while with `.0` it lies halfway between two
  // doubles and rounds to ...992. 3e-324 rounds up to the smallest double above zero and 2e-324
  // rounds down to zero. 1.7976931348623158e308 still rounds to the largest double.
  const char* numbers[] = {
      "0", "-0", "1", "-1", "7", "10", "1234567890",
      "9223372036854775807", "9223372036854775808", "18446744073709551615", "18446744073709551616",
      "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890",
      "-123456789012345678901234567890",
      "0.0", "-0.0", "1.0", "5.0", "0.1", "-0.5", "3.141592653589793", "100e-2", "1e5", "1E5", "1e+5",
      "1E-5", "-1e-5", "0e0", "0e999", "-0e400", "0.0e-999", "1e308", "1.7976931348623157e308",
      "-1.7976931348623157e308", "1.7976931348623158e308", "2.2250738585072014e-308", "4.9406564584124654e-324",
      "5e-324", "3e-324", "2e-324", "1e-400", "-1e-400", "0.000001e-330",
      "0.1000000000000000055511151231257827021181583404541015625",
      "2.47032822920623272088e-324", "9007199254740993", "9007199254740993.0", "1.00000000000000011102230246251565404236316680908203125",
  };
  for (const char* number : numbers) {
    // The same number has to end properly at the end of the text, at a bracket and at a brace.
    expect_read_as_the_json_reader_does(number);
    expect_read_as_the_json_reader_does("[" + std::string(number) + "]");
    expect_read_as_the_json_reader_does("{\"n\":" + std::string(number) + "}");
  }
  // Many digits: the nearest double, whatever the length.
  expect_read_as_the_json_reader_does("1" + std::string(300, '0'));
  // A 1 with 800 zeros times 10^-700 is 1e100, although the digits alone are far beyond a double.
  expect_read_as_the_json_reader_does("1" + std::string(800, '0') + "e-700");
  // The 1 is the 801st decimal, so the value is 10^(700 - 801) = 1e-101, although the digits alone
  // would round to zero.
  expect_read_as_the_json_reader_does("0." + std::string(800, '0') + "1e700");
  expect_read_as_the_json_reader_does("1." + std::string(5000, '3') + "e-5");
}

TEST(JsonBodyTest, ReadsStringsAsTheJsonReaderDoes) {
  // Escapes and raw bytes at the edges of the UTF-8 lengths and on both sides of the surrogate
  // range, where a wrong bound would show. The byte 0x7f may stand raw, since JSON bars only
  // control characters below 0x20.
  const std::string texts[] = {
      R"("")", R"("\"\\\/\b\f\n\r\t")", R"("\u0000")", R"("a\u0000b")", R"("\u001f\u007F\u0080")",
      R"("\u00e9\u00E9")", R"("\u07ff\u0800\ud7ff\ue000\uffff")", R"("\ud800\udc00\udbff\udfff")",
      R"("\uD83D\uDE00 and \ud83d\ude00")", "\"\x7f\"",
      "\"\xc2\x80\xdf\xbf\"", "\"\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\"",
      "\"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\"", "\"\xd8\xa7\xdb\x8c\xd8\xb1\xd8\xa7\xd9\x86 \xe2\x82\xac\"",
      "\"" + std::string(100000, 'x') + "\"",
  };
  for (const auto& text : texts) expect_read_as_the_json_reader_does(text);
}

// Each kind of byte that leaves the fast path, at every place within and around the blocks it
// reads at once: read as the JSON reader does where the text is JSON, refused where it is not.
TEST(JsonBodyTest, ReadsSpecialBytesAtEveryPlaceOfAString) {
  const std::string specials[] = {R"(\")", R"(\\)", R"(\n)", R"(\u00e9)", R"(\ud83d\ude00)", "\xc3\xa9",
                                  "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\x7f"};
  const std::string not_json[] = {"\x80", "\xbf", "\xc3", "\xff", "\x1f", "\n", "\t", R"(\x)"};
  // The filler always adds up to 48 characters: place 10 puts 10 `a` before the special and 38 `b`
  // after it. At place 48 the closing quote follows at once, so an unfinished UTF-8 sequence meets
  // the quote instead of a letter.
  for (std::size_t place = 0; place <= 48; ++place) {
    const auto text_with = [&](const std::string& special) {
      return "\"" + std::string(place, 'a') + special + std::string(48 - place, 'b') + "\"";
    };
    for (const auto& special : specials) expect_read_as_the_json_reader_does(text_with(special));
    for (const auto& special : not_json) expect_refused_as_not_json(text_with(special));
  }
}

TEST(JsonBodyTest, RefusesWhatNeitherReaderTakes) {
  // These are std::string because one text holds a NUL byte; its `s` suffix keeps the characters
  // after the NUL, which a plain literal would lose.
  const std::string texts[] = {
      // structure
      "", " ", "\t\r\n", "{", "}", "[", "]", "{\"a\": }", "{\"a\" 1}", "{\"a\": 1 \"b\": 2}", "{1: 2}",
      "{\"a\": 1,}", "[1,]", "[,1]", "[1 2]", "[1,,2]", "{,}", "[}", "{]", "{\"a\":1]", "[1}", "1 2",
      "[1] [2]", "{} {}", "\"a\" \"b\"", "{'a': 1}", "['a']", "{a: 1}",
      "/* note */ 1", "1 // note", "[1, /* note */ 2]", "# note\n1",
      // words
      "nul", "nulll", "tru", "True", "NULL", "undefined", "NaN", "-NaN", "Infinity", "-Infinity", "inf",
      // numbers outside the grammar and beyond a double
      "01", "-01", "00", "+1", ".5", "-.5", "1.", "-", "--1", "1.e5", "1e", "1e+", "1E-", "0x10", "1_000",
      "1e400", "-1e400", "1.7976931348623159e308", "1" + std::string(400, '0'), "[1e400]",
      // strings
      "\"abc", "\"\\\"", "\"\\x\"", "\"\\U0041\"", "\"\\u12\"", "\"\\u12G4\"", "\"\\'\"", "\"a\tb\"",
      "\"a\nb\"", "\"\x01\"", "\"\x1f\"", "\"a\0b\""s,
      "\"\\ud800\"", "\"\\udc00\"", "\"\\udfff\\ud800\"", "\"\\ud800\\u0041\"", "\"\\ud800\\ud800\"",
      "\"\\ud800x\"", "\"\\ud800\\\"",
      "\"\x80\"", "\"\xbf\"", "\"\xc0\xaf\"", "\"\xc1\xbf\"", "\"\xe0\x80\xaf\"", "\"\xe0\x9f\xbf\"",
      "\"\xf0\x80\x80\xaf\"", "\"\xf0\x8f\xbf\xbf\"", "\"\xed\xa0\x80\"", "\"\xed\xbf\xbf\"",
      "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xf8\x88\x80\x80\x80\"", "\"\xfe\"", "\"\xff\"",
      "\"\xc3\"", "\"\xe2\x82\"", "\"\xf0\x9f\x98\"", "\"\xc3", "\"\xc3\x28\"", "\"\xe2\x28\xa1\"",
      "\"aaaaaaaa\xe2\x82\"", "{\"k\xff\": 1}",
      // bytes outside the grammar
      "\xc3\xa9", "[\xc2\xa0" "1]", "\x0b" "1", "\x0c" "1", "[1]\x0b",
  };
  for (const auto& text : texts) {
    // Requiring the JSON reader to refuse the text too shows that it is malformed, and not merely
    // something parse_json_body is stricter about.
    EXPECT_TRUE(Json::parse(text, nullptr, false).is_discarded()) << text;
    expect_refused_as_not_json(text);
  }
}

// The JSON reader skips a leading byte order mark and stops at a NUL byte; a call body is one
// value with nothing but white space around it.
TEST(JsonBodyTest, RefusesAByteOrderMarkANulAndAnythingAfterTheValue) {
  const std::string value = R"({"v":1,"cmd":"run"})";
  // The bare value has to be accepted, so that the refusals of texts built from it come from the
  // added bytes.
  ASSERT_TRUE(parse_json_body(value).has_value());
  // Adding '\0' as a character appends one NUL byte, where the literal "\0" would append nothing.
  // The mark and the 1 are separate literals because a hex escape would take the 1 as another
  // digit.
  const std::string texts[] = {
      "\xef\xbb\xbf" + value, "\xef\xbb\xbf" "1", value + '\0', value + '\0' + "garbage", value + '\0' + "{\"v\":2}",
      '\0' + value, "[1,\0 2]"s, "{\"a\"\0: 1}"s, "1\0"s, value + "garbage", value + "}", value + "]",
      value + ",", value + "\x1a", value + "\xef\xbb\xbf", value + " \xc2\xa0",
  };
  for (const auto& text : texts) expect_refused_as_not_json(text);
}

// A repeated key anywhere in an object of any size keeps its first place and takes the last value,
// whether the object is scanned or hashed.
TEST(JsonBodyTest, ReadsRepeatedKeysInObjectsOfEverySizeAsTheJsonReaderDoes) {
  // Sizes lie on both sides of 16, 32 and 64, so a change of lookup method or a growing table at
  // one of these would be crossed.
  for (int members : {1, 2, 15, 16, 17, 18, 31, 32, 33, 64, 65, 100, 1000, 3000}) {
    for (int repeat_every : {0, 1, 2, 7, 17}) {
      std::string text = "{";
      for (int i = 0; i < members; ++i) {
        // With repeat_every 2, the members 0 to 5 get the keys 0, 1, 0, 3, 4, 1, which leaves four
        // members: 0 = 2, 1 = 5, 3 = 3 and 4 = 4. With 0 no key repeats.
        const int key = repeat_every != 0 && i % (repeat_every + 1) == repeat_every ? i / 3 : i;
        text += (i != 0 ? ",\"" : "\"") + std::to_string(key) + "\":" + std::to_string(i);
      }
      expect_read_as_the_json_reader_does(text + "}");
    }
  }
}

TEST(JsonBodyTest, ReadsBackWhatTheJsonWriterWrites) {
  Json strings = Json::array();
  for (const std::string& code : {"\0"s, "\x01"s, "\x1f"s, " "s, "\""s, "\\"s, "/"s, "\x7f"s, "\xc2\x80"s, "\xc3\xbf"s,
                                 "\xdf\xbf"s, "\xe0\xa0\x80"s, "\xed\x9f\xbf"s, "\xee\x80\x80"s, "\xef\xbf\xbd"s,
                                 "\xef\xbf\xbf"s, "\xf0\x90\x80\x80"s, "\xf0\x9f\x98\x80"s, "\xf4\x8f\xbf\xbf"s}) {
    strings.push_back("a" + code + "b");
  }
  // A braced list of pairs that each begin with a string becomes an object, and other lists become
  // arrays. The smallest signed integer is written as a subtraction because its digits alone do
  // not fit a long long.
  const Json values = {
      {"strings", strings},
      {"numbers", {0, 1, -1, 0.5, -0.0, 1e300, 5e-324, 18446744073709551615ull, -9223372036854775807ll - 1}},
      {"nested", {{"a", {{"b", {{"c", Json::array({nullptr, true, false})}}}}}}},
      {"empty", {{"object", Json::object()}, {"array", Json::array()}, {"string", ""}}},
  };
  for (const bool ascii : {false, true}) {
    for (const int indent : {-1, 2}) {
      const std::string text = values.dump(indent, ' ', ascii);
      expect_read_as_the_json_reader_does(text);
      const auto read = parse_json_body(text);
      ASSERT_TRUE(read.has_value());
      // Kinds may differ here: the literal 1 is stored as signed and reads back as unsigned, and
      // == takes them as equal.
      EXPECT_EQ(*read, values);
      // Equal text also proves that the order of members and the sign of -0.0 survived.
      EXPECT_EQ(read->dump(indent, ' ', ascii), text);
    }
  }
}

}  // namespace
}  // namespace framework
