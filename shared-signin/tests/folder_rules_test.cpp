/*
 * Holds the rules around the shared sign-in folder against tables of inputs and expected results:
 * its name and place, the sign-out stamp, the age at which a lock is stale, and the text for an OS
 * error number. The stamp and lock rules take the current time as an argument, so no case has to
 * wait. The test of the folder's place works on environment variables instead, and each of its
 * steps builds on what the earlier ones left set, so their order matters.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "net/os_error_text.h"
#include "shared_signin/device_lock.h"
#include "shared_signin/signin_folder.h"

namespace shared_signin {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(SigninFolderName, HashOfHome) {
  struct Case {
    std::optional<std::string_view> home;
    const char* name;
  };
  const Case cases[] = {
      {"/home/user", "tovik-signin-09ba673d"},  // the leading zero stays
      {std::nullopt, "tovik-signin-84222325"},
      {"", "tovik-signin-84222325"},
      {"/home/\xFF\xFE", "tovik-signin-84222325"},  // not UTF-8: nothing is hashed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(signin_folder_name(c.home), c.name);
  }
  // A home outside ASCII but in valid UTF-8 is hashed, so it must not get the name that unset,
  // empty and non-UTF-8 homes share.
  EXPECT_NE(signin_folder_name("/home/us\xC3\xA9r"), "tovik-signin-84222325");
}

// Each test runs in a process of its own, so changing the environment is safe here.
TEST(SigninDir, ResolutionOrder) {
  ::setenv("HOME", "/home/user", 1);
  ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  ::setenv("TOVIK_SIGNIN_DIR", "/custom/place", 1);
  // The override is the whole path: no hashed name is added below it.
  EXPECT_EQ(signin_dir(), "/custom/place");
  ::setenv("TOVIK_SIGNIN_DIR", "", 1);
  // An empty override counts as unset, so the runtime folder comes next.
  EXPECT_EQ(signin_dir(), "/run/user/1000/tovik-signin-09ba673d");
  ::unsetenv("TOVIK_SIGNIN_DIR");
  ::setenv("XDG_RUNTIME_DIR", "", 1);
  ::unsetenv("HOME");
  EXPECT_EQ(signin_dir(), std::filesystem::temp_directory_path() / "tovik-signin-84222325");
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("HOME", "/home/\xC3", 1);
  EXPECT_EQ(signin_dir(), std::filesystem::temp_directory_path() / "tovik-signin-84222325");
  ::setenv("TOVIK_SIGNIN_DIR", "/odd/\xFF", 1);
  // Unlike HOME, the override need not be UTF-8; its bytes are kept as they are.
  EXPECT_EQ(signin_dir().native(), "/odd/\xFF");
}

TEST(SignedOutStamp, ParsesSignedDecimalsOnly) {
  struct Case {
    std::string text;
    std::int64_t stamp;
  };
  // White space around the number is dropped, U+3000 and U+00A0 included, and one sign may lead. A
  // value outside 64 bits gives 0 and is not clamped to the nearest limit.
  const Case cases[] = {
      {"1700000000000\n", 1700000000000},
      {" +5 ", 5},
      {"-3", -3},
      {"\xE3\x80\x80" "42\xC2\xA0", 42},
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"9223372036854775808", 0},
      {"-9223372036854775809", 0},
      {"99999999999999999999999", 0},
      {"12a", 0},
      {"+", 0},
      {"-", 0},
      {"", 0},
      {"1 2", 0},
      {"0x10", 0},
      {"+-1", 0},
      {"\xFF" "1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_signed_out_at(c.text), c.stamp);
  }
}

TEST(SignedOutStamp, NextStampAlwaysGrows) {
  struct Case {
    std::int64_t previous, now, next;
  };
  // The larger of previous + 1 and now wins: 5000 and 1000 give 5001, while -7 and 0 give 0
  // because -6 is smaller.
  const Case cases[] = {
      {0, 1000, 1000},       // first sign-out: the current time
      {1000, 1000, 1001},    // a second one in the same millisecond
      {5000, 1000, 5001},    // the clock went back
      {kMax, 1000, 1000},    // previous + 1 wraps, so now wins
      {-7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.previous);
    EXPECT_EQ(next_signed_out_at(c.previous, c.now), c.next);
  }
}

TEST(DeviceLockAge, StaleOnlyWhenStrictlyOlderThanTwentySeconds) {
  using namespace std::chrono;
  const nanoseconds now = seconds(1'700'000'000);
  struct Case {
    nanoseconds last_write;
    bool stale;
  };
  // Exactly 20 seconds is still fresh; a single nanosecond more is stale, so the age must not be
  // rounded to seconds.
  const Case cases[] = {
      {now - seconds(20), false},
      {now - seconds(20) - nanoseconds(100), true},
      {now - seconds(20) - nanoseconds(1), true},
      {now - seconds(19), false},
      {now, false},
      {now + seconds(60), false},  // in the future: never stale
      {now - hours(24), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((now - c.last_write).count());
    EXPECT_EQ(lock_is_stale(c.last_write, now), c.stale);
  }
}

TEST(OsErrorText, SystemMessageThenNumber) {
  EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(os_error_text(EACCES), "Permission denied (os error 13)");
  // An unknown number still gives a text.
  EXPECT_EQ(os_error_text(-1), "Unknown error -1 (os error -1)");
}

}  // namespace
}  // namespace shared_signin
