/*
 * Checks that system_error_text puts the system's message before the number, even for an unknown
 * number; the expected wording is that of Linux in English.
 */
#include "base/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace base {
namespace {

TEST(SystemErrorText, IsMessageThenOsErrorNumber) {
  EXPECT_EQ(system_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(system_error_text(EACCES), "Permission denied (os error 13)");
}

TEST(SystemErrorText, NamesUnknownNumbers) {
  EXPECT_EQ(system_error_text(99999), "Unknown error 99999 (os error 99999)");
}

}  // namespace
}  // namespace base
