/*
 * Runs parse_semantic_version over a table of accepted texts and a table of refused ones. An
 * accepted text must give the exact SemanticVersion, a refused one a non-empty error text.
 */
#include "context/semantic_version.h"

#include <gtest/gtest.h>

namespace context {
namespace {

using framework::SemanticVersion;
using Identifiers = std::vector<std::string>;

SemanticVersion version(std::uint64_t major, std::uint64_t minor, std::uint64_t patch,
                        Identifiers pre_release = {}, Identifiers build_metadata = {}) {
  return SemanticVersion{major, minor, patch, std::move(pre_release), std::move(build_metadata)};
}

TEST(SemanticVersionTest, ReadsValidVersions) {
  struct Case {
    std::string_view text;
    SemanticVersion expected;
  };
  // The rows include the edges: 18446744073709551615 is the largest 64-bit value, "0a" may start
  // with zero because it is not purely numeric, and build metadata may hold "001".
  const Case cases[] = {
      {"1.0.0", version(1, 0, 0)},
      {"0.0.0", version(0, 0, 0)},
      {"10.20.30", version(10, 20, 30)},
      {"18446744073709551615.0.1", version(18446744073709551615u, 0, 1)},
      {"1.0.0-alpha", version(1, 0, 0, {"alpha"})},
      {"1.0.0-alpha.1.0", version(1, 0, 0, {"alpha", "1", "0"})},
      {"1.0.0-x-y--z.0a", version(1, 0, 0, {"x-y--z", "0a"})},
      {"1.0.0+001.sha-5", version(1, 0, 0, {}, {"001", "sha-5"})},
      {"1.2.3-rc.1+build.7-x", version(1, 2, 3, {"rc", "1"}, {"build", "7-x"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // From here on the name means the parse result and hides the helper function that built the
    // table.
    auto version = parse_semantic_version(c.text);
    // The streamed error() is evaluated only when the assertion fails, which is when an error
    // exists.
    ASSERT_TRUE(version.has_value()) << version.error();
    EXPECT_EQ(*version, c.expected);
  }
}

TEST(SemanticVersionTest, RefusesTextsOutsideTheGrammar) {
  // Leading zeros are refused in the three numbers and in numeric pre-release parts ("1.0.0-01"),
  // and 18446744073709551616 is one past the 64-bit range.
  const std::string_view cases[] = {
      "",       "1",         "1.0",      "1.0.0.0",    "01.0.0",    "1.00.0",
      "1.0.0-", "1.0.0+",    "1.0.0-01", "1.0.0-a..b", "1.0.0-a_b", "1.0.0+a.",
      "v1.0.0", " 1.0.0",    "1.0.0 ",   "1.-1.0",     "1..0",      "18446744073709551616.0.0",
      "1.0.x",  "1.0.0+a+b",
  };
  for (std::string_view text : cases) {
    SCOPED_TRACE(text);
    auto version = parse_semantic_version(text);
    ASSERT_FALSE(version.has_value());
    EXPECT_FALSE(version.error().empty());
  }
}

}  // namespace
}  // namespace context
