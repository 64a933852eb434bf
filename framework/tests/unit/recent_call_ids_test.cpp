/*
 * Checks that RecentCallIds lets an id through once while it remembers it, forgets the oldest id
 * when full, and lets an empty id through repeatedly.
 */
#include <gtest/gtest.h>

#include <string>

#include "recent_call_ids.h"

namespace framework {
namespace {

TEST(RecentCallIds, RefusesARepeatedIdUntilItIsForgotten) {
  // Room for two ids.
  RecentCallIds ids(2);
  EXPECT_TRUE(ids.first_time("a"));
  EXPECT_FALSE(ids.first_time("a"));
  EXPECT_TRUE(ids.first_time("b"));
  EXPECT_TRUE(ids.first_time("c"));  // "a" is the oldest and drops out
  EXPECT_FALSE(ids.first_time("b"));
  EXPECT_TRUE(ids.first_time("a"));
}

TEST(RecentCallIds, CallsWithoutAnIdAlwaysRun) {
  RecentCallIds ids;
  EXPECT_TRUE(ids.first_time(""));
  EXPECT_TRUE(ids.first_time(""));
}

}  // namespace
}  // namespace framework
