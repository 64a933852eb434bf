/*
 * Reads named arguments of a command through InvokeArguments, which wraps an InvokeBody holding
 * either a JSON value or raw bytes. The tests build a body, pair it with a command name and look
 * members up by key. Required reads fail on a missing member, while optional reads succeed with an
 * empty optional when it is missing or null; a member of the wrong kind is an error for both. The
 * command name shows up in the error texts, which are compared word for word.
 */
#include <gtest/gtest.h>

#include "invoke_arguments.h"

namespace framework {
namespace {

// Json::parse throws on malformed text here, so a mistyped literal ends the test instead of
// becoming a body.
InvokeBody json_body(std::string_view text) { return InvokeBody(Json::parse(text)); }

TEST(InvokeArgumentsTest, ReadsTextByExactName) {
  // `Text` differs only in case and holds a number, so a lookup that ignored case and landed on it
  // would fail on the kind.
  const InvokeBody body = json_body(R"({"text": "hi", "Text": 1, "extra": true})");
  EXPECT_EQ(InvokeArguments(body, "tts_speak").required_text("text"), "hi");
}

TEST(InvokeArgumentsTest, ReadsTextAsAViewIntoTheBody) {
  const InvokeBody body = json_body(R"({"data": "QUJD", "Data": "x", "empty": ""})");
  InvokeArguments args(body, "tovik_update_chunk");
  // The view points into `body`, which therefore has to outlive it.
  const auto view = args.required_text_view("data");
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(*view, "QUJD");
  // No copy: the characters are the body's own.
  EXPECT_EQ(view->data(), std::get<Json>(body)["data"].get_ref<const std::string&>().data());
  // An empty string is a present value: the read gives an empty view, not the missing key error.
  EXPECT_EQ(args.required_text_view("empty"), "");
}

TEST(InvokeArgumentsTest, TextViewFailsWithTheTextsOfTheCopyingRead) {
  // A missing key, a body that is no object, then a member of each kind other than string.
  const char* const bodies[] = {"{}", "[1, 2]", R"({"data": null})", R"({"data": 5})", R"({"data": 1.5})",
                                R"({"data": true})", R"({"data": ["QUJD"]})", R"({"data": {"a": "b"}})"};
  for (const char* text : bodies) {
    SCOPED_TRACE(text);
    const InvokeBody body = json_body(text);
    InvokeArguments args(body, "cmd");
    ASSERT_FALSE(args.required_text_view("data").has_value());
    // Comparing the two errors with each other ties the view read to the copying read; the literal
    // texts are pinned by the next test.
    EXPECT_EQ(args.required_text_view("data").error(), args.required_text("data").error());
  }
  const InvokeBody bytes(std::vector<std::uint8_t>{1, 2, 3});
  InvokeArguments args(bytes, "tovik_update_chunk");
  EXPECT_EQ(args.required_text_view("data").error(), args.required_text("data").error());
}

TEST(InvokeArgumentsTest, FailsWithThePageTexts) {
  struct Case {
    const char* body;
    const char* key;
    std::string error;
    // The lambdas below capture nothing, so they convert to this plain function pointer. They call
    // error() at once, so a case has to be a read that fails.
    std::string (*read)(const InvokeArguments&, const char*);
  };
  auto text = [](const InvokeArguments& a, const char* k) { return a.required_text(k).error(); };
  auto number = [](const InvokeArguments& a, const char* k) { return a.optional_number(k).error(); };
  auto u64 = [](const InvokeArguments& a, const char* k) { return a.optional_u64(k).error(); };
  const std::string prefix = "invalid args `";
  // The error names the kind as the JSON text wrote it: 5.0 is a floating point although it is
  // whole, and -1 is an integer of the right type but the wrong value. An array body counts as an
  // object without the key.
  const Case cases[] = {
      {"{}", "text", "invalid args `text` for command `cmd`: command cmd missing required key text", text},
      {"[1, 2]", "text", "invalid args `text` for command `cmd`: command cmd missing required key text", text},
      {R"({"text": null})", "text", "invalid args `text` for command `cmd`: invalid type: null, expected a string",
       text},
      {R"({"text": 5})", "text", "invalid args `text` for command `cmd`: invalid type: integer `5`, expected a string",
       text},
      {R"({"rate": "1.5"})", "rate",
       "invalid args `rate` for command `cmd`: invalid type: string \"1.5\", expected f64", number},
      {R"({"total": 5.0})", "total",
       "invalid args `total` for command `cmd`: invalid type: floating point `5.0`, expected u64", u64},
      {R"({"total": -1})", "total", "invalid args `total` for command `cmd`: invalid value: integer `-1`, expected u64",
       u64},
      {R"({"total": 1e30})", "total",
       "invalid args `total` for command `cmd`: invalid type: floating point `1e+30`, expected u64", u64},
      {R"({"total": true})", "total",
       "invalid args `total` for command `cmd`: invalid type: boolean `true`, expected u64", u64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const InvokeBody body = json_body(c.body);
    EXPECT_EQ(c.read(InvokeArguments(body, "cmd"), c.key), c.error);
  }
}

TEST(InvokeArgumentsTest, OptionalMembersTakeNoValueWhenMissingOrNull) {
  // A body that is an array or a bare string has no members, so optional reads find nothing there
  // instead of failing.
  for (const char* text : {"{}", R"({"rate": null})", "[]", "\"x\""}) {
    SCOPED_TRACE(text);
    const InvokeBody body = json_body(text);
    InvokeArguments args(body, "cmd");
    // There are two layers: value() takes the outer result, which must be a success, and nullopt
    // is the empty optional inside it.
    EXPECT_EQ(args.optional_number("rate").value(), std::nullopt);
    EXPECT_EQ(args.optional_text("rate").value(), std::nullopt);
    EXPECT_EQ(args.optional_u64("rate").value(), std::nullopt);
    EXPECT_EQ(args.optional_f32("rate").value(), std::nullopt);
  }
}

TEST(InvokeArgumentsTest, ReadsNumbersOfEachKind) {
  // The total is 2^64 - 1, the largest u64; a detour through a double would round it up to 2^64.
  // 600.5 is exact as float and as double, so plain equality works for both.
  const InvokeBody body = json_body(R"({"w": 800, "h": 600.5, "total": 18446744073709551615})");
  InvokeArguments args(body, "cmd");
  EXPECT_EQ(args.required_number("w"), 800.0);
  EXPECT_EQ(args.optional_number("h").value(), 600.5);
  EXPECT_EQ(args.optional_f32("h").value(), 600.5f);
  EXPECT_EQ(args.optional_u64("total").value(), 18446744073709551615ull);
}

TEST(InvokeArgumentsTest, BytesBodyHasNoMembers) {
  const InvokeBody body(std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_EQ(InvokeArguments(body, "tovik_update_chunk").required_text("data").error(),
            "invalid args `data` for command `tovik_update_chunk`: command tovik_update_chunk expected a value "
            "for key data but the IPC call used a bytes payload");
  // Optional reads fail on a bytes body too, unlike on a JSON body without members, where they
  // succeed with no value.
  EXPECT_FALSE(InvokeArguments(body, "c").optional_number("rate").has_value());
}

}  // namespace
}  // namespace framework
