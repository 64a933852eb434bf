/*
 * Covers call ids from text to bookkeeping: parse_call_id accepts one strict spelling and splits
 * it into two 64-bit halves, and CallIdSet reports whether an id is new.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "call_ids.h"

namespace framework {
namespace {

std::string id_text(unsigned long long high, unsigned long long low) {
  // Holds 32 digits and the terminating zero. Each half is padded to 16 digits, so 0x1 becomes
  // fifteen zeros and a 1.
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", high, low);
  return text;
}

TEST(ParseCallId, TakesExactlyThirtyTwoLowerCaseHexDigits) {
  const auto parsed = parse_call_id("0123456789abcdef00000000000000ff");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->high, 0x0123456789abcdefULL);
  EXPECT_EQ(parsed->low, 0xffULL);
  for (const char* bad : {"", "0123456789abcdef00000000000000f", "0123456789abcdef00000000000000fff",
                          "0123456789ABCDEF00000000000000ff", "0123456789abcdef-0000000000000ff",
                          "0123456789abcdeg00000000000000ff", " 123456789abcdef00000000000000ff",
                          "1234-5678-9abc-def0", "0123456789abcdef00000000000000f\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_call_id(bad));
  }
}

TEST(CallIdSet, RunsAnIdOnceHoweverManyOthersCameBetween) {
  CallIdSet ids;
  const CallId first = *parse_call_id(id_text(0x5eed, 0x1));
  EXPECT_TRUE(ids.insert(first));
  EXPECT_FALSE(ids.insert(first));
  // A page's other calls, many more than any memory of recent ids would keep.
  for (unsigned long long i = 0; i < 5000; ++i) {
    // The low half ~i differs in each round and never equals the 1 in `first`, so all 5000 ids are
    // new.
    EXPECT_TRUE(ids.insert(*parse_call_id(id_text(i * 0x9e3779b97f4a7c15ULL, ~i))));
  }
  EXPECT_FALSE(ids.insert(first));
  // Samples 11 of them, from 0 to 4990 in steps of 499.
  for (unsigned long long i = 0; i < 5000; i += 499) {
    EXPECT_FALSE(ids.insert(*parse_call_id(id_text(i * 0x9e3779b97f4a7c15ULL, ~i))));
  }
  // 5000 ids plus `first`; the refused repeats add nothing.
  EXPECT_EQ(ids.size(), 5001u);
}

TEST(CallIdSet, TellsIdsApartThatShareAHalf) {
  CallIdSet ids;
  const CallId cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {~0ULL, 0}, {0, ~0ULL}, {~0ULL, ~0ULL}};
  for (const CallId& id : cases) EXPECT_TRUE(ids.insert(id));
  for (const CallId& id : cases) EXPECT_FALSE(ids.insert(id));
}

}  // namespace
}  // namespace framework
