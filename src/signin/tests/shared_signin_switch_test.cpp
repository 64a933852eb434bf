#include <gtest/gtest.h>

#include <cstdlib>

#include "signin/shared_signin_switch.h"

namespace {

TEST(SharedSigninSwitch, OffOnlyForATrimmedZero) {
  ::unsetenv("TOVIK_SHARED_SIGNIN");
  EXPECT_TRUE(shared_signin_enabled());
  struct Case {
    const char* value;
    bool enabled;
  };
  const Case cases[] = {
      {"0", false},        {" 0 ", false},        {"\t0\n", false}, {"\xE3\x80\x80" "0\xC2\xA0", false},
      {"00", true},        {"false", true},       {"", true},       {"1", true},
      {"0x", true},        {"\xFF" "0", true},    {"0\xFF", true},  {"\xE2\x80\x8B" "0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.value));
    ::setenv("TOVIK_SHARED_SIGNIN", c.value, 1);
    EXPECT_EQ(shared_signin_enabled(), c.enabled);
  }
}

}  // namespace
