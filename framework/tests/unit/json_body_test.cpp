#include <gtest/gtest.h>

#include "json_body.h"

namespace framework {
namespace {

// The fast reader must give what the JSON reader gives, kinds of numbers included,
// since argument texts name those kinds.
TEST(JsonBodyTest, ReadsAsTheJsonReaderDoes) {
  const char* texts[] = {
      R"({"text": "h\u00e9llo \"q\"", "n": 5, "neg": -1, "f": 5.0, "big": 18446744073709551615})",
      R"({"huge": 123456789012345678901234567890, "e": 1e30, "z": -0})",
      R"([1, [2, {"a": null}], true, false])",
      R"("just text")",
      R"({"dup": 1, "dup": 2})",
      "{}",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto fast = parse_json_body(text);
    ASSERT_TRUE(fast.has_value());
    const framework::Json expected = framework::Json::parse(text);
    EXPECT_EQ(*fast, expected);
    EXPECT_EQ(fast->dump(), expected.dump());
  }
}

TEST(JsonBodyTest, RefusesWhatIsNotJson) {
  for (const char* text : {"", "{", "{\"a\": }", "nul", "[1,]"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_json_body(text).has_value());
  }
}

}  // namespace
}  // namespace framework
