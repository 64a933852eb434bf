/*
 * Feeds parse_json_body texts that strain a reader: nesting at and beyond kMaxJsonDepth,
 * containers that open and never close, and objects with hundreds of thousands of members. Nesting
 * up to the limit must read to the same value as Json::parse gives, and anything deeper must come
 * back as an error. The two limit tests share the shapes in kNestings, each of which builds a text
 * of a requested depth.
 */
#include <gtest/gtest.h>

#include <string>

#include "json_body.h"

namespace framework {
namespace {

// Compared word for word, so the number has to stay in step with the text parse_json_body reports.
constexpr const char* kTooDeep = "arguments are nested deeper than 512 levels";

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Arrays, objects and both in turn, `depth` containers deep around a number (`depth` at least 1).
struct Nesting {
  const char* name;
  std::string (*text)(std::size_t depth);
};

// In the last shape each level closes two empty containers before it goes deeper, so a reader that
// counted every container opened, not those still open, would refuse it too early.
const Nesting kNestings[] = {
    {"arrays", [](std::size_t depth) { return repeated("[", depth) + "1" + repeated("]", depth); }},
    {"objects", [](std::size_t depth) { return repeated("{\"a\":", depth) + "1" + repeated("}", depth); }},
    {"both in turn",
     [](std::size_t depth) {
       // An odd depth gets one more array in the middle: depth 5 gives 5 / 2 = 2 pairs and 5 % 2 =
       // 1 array, so 2 * 2 + 1 = 5 containers.
       return repeated("[{\"a\":", depth / 2) + repeated("[", depth % 2) + "1" + repeated("]", depth % 2) +
              repeated("}]", depth / 2);
     }},
    {"arrays after closed siblings",
     [](std::size_t depth) { return repeated("[{},[],", depth - 1) + "[1]" + repeated("]", depth - 1); }},
};

TEST(JsonBodyHostileTest, TakesValuesNestedToTheLimit) {
  for (const auto& nesting : kNestings) {
    SCOPED_TRACE(nesting.name);
    const std::string text = nesting.text(kMaxJsonDepth);
    const auto read = parse_json_body(text);
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(read->dump(), Json::parse(text).dump());
  }
}

TEST(JsonBodyHostileTest, RefusesValuesNestedBeyondTheLimit) {
  for (const auto& nesting : kNestings) {
    // The first two depths pin the edge, and as one is odd and the other even they take both forms
    // of the mixed shape. The large ones could exhaust the stack of a reader that recursed per
    // level.
    for (std::size_t depth : {kMaxJsonDepth + 1, kMaxJsonDepth + 2, std::size_t{100'000}, std::size_t{1'000'000}}) {
      SCOPED_TRACE(testing::Message() << nesting.name << ", " << depth << " deep");
      const auto read = parse_json_body(nesting.text(depth));
      ASSERT_FALSE(read.has_value());
      EXPECT_EQ(read.error(), kTooDeep);
    }
  }
}

TEST(JsonBodyHostileTest, RefusesOpenContainersBeyondTheLimitThatNeverClose) {
  // These texts are also incomplete, yet the depth error has to win, since the limit is passed
  // long before the text ends.
  for (const char* opener : {"[", "{\"a\":", "[{\"\":"}) {
    SCOPED_TRACE(opener);
    const auto read = parse_json_body(repeated(opener, 100'000));
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), kTooDeep);
  }
  // 100 open arrays stay within the limit, so here the missing brackets are the error.
  const auto shallow = parse_json_body(repeated("[", 100));
  ASSERT_FALSE(shallow.has_value());
  EXPECT_EQ(shallow.error(), "arguments are not JSON");
}

// The sizes of objects that took seconds to read when each member was looked up among all
// before it; how the time grows is measured by bench/json_body_bench.cpp.
TEST(JsonBodyHostileTest, ReadsObjectsOfHundredsOfThousandsOfMembersInOrder) {
  for (std::size_t members : {150'000, 200'000}) {
    SCOPED_TRACE(members);
    std::string text = "{";
    for (std::size_t i = 0; i < members; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Every tenth key again at the end: the first place stays, the value is the last.
    for (std::size_t i = 0; i < members; i += 10) text += "\"k" + std::to_string(i) + "\":\"again\",";
    // Both loops end each member with a comma, and the last comma becomes the closing brace.
    text.back() = '}';
    const auto read = parse_json_body(text);
    ASSERT_TRUE(read.has_value()) << read.error();
    // Repeats add no members: 150,000 keys and 15,000 repeats still make 150,000.
    ASSERT_EQ(read->size(), members);
    std::size_t i = 0;
    for (const auto& [key, value] : read->items()) {
      // Members come in the order of the text; sorted keys would put k10 before k2.
      ASSERT_EQ(key, "k" + std::to_string(i));
      if (i % 10 == 0) ASSERT_EQ(value, "again") << key;
      else ASSERT_EQ(value, i) << key;
      ++i;
    }
  }
}

}  // namespace
}  // namespace framework
