#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/url_pattern.h"

namespace base {

// A pattern, an address and whether the pattern matches the parsed address.
struct MatchCase {
  const char* pattern;
  const char* url;
  bool matches;
};

inline void expect_matches(const MatchCase& c) {
  SCOPED_TRACE(testing::PrintToString(std::string(c.pattern)) + " ~ " + testing::PrintToString(std::string(c.url)));
  const auto pattern = UrlPattern::compile(c.pattern);
  ASSERT_TRUE(pattern.has_value()) << pattern.error();
  const auto url = parse_url(c.url);
  ASSERT_TRUE(url.has_value()) << url.error();
  EXPECT_EQ(pattern->matches(*url), c.matches);
}

}  // namespace base
