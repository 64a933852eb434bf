// The one-shot switches through the real program: its exit code and its one line,
// under isolated.sh --keyring like the other sign-in tests.
#include "signin_fixture.h"

namespace {

using ProgramSwitches = signin_test::SigninFixture;

TEST_F(ProgramSwitches, StateLineAndExitCode) {
  store_valid_record();
  signin_test::ProgramRun run = signin_test::run_program("https://app.tovik.ir/app/x --tovik-signin-state");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed in\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(ProgramSwitches, SignOutLineAndExitCode) {
  store_valid_record();
  signin_test::ProgramRun run = signin_test::run_program("--tovik-signout");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (record removed)\n");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(stored_record());
}

// With no record nothing is sent, so the HTTP client library is never loaded: every
// launch that finds no shared sign-in is spared its loading.
TEST_F(ProgramSwitches, NoRecordNeverLoadsTheHttpOrTlsClientLibraries) {
  signin_test::ProgramRun run = signin_test::run_program("--tovik-signout", {"LD_DEBUG=files"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (no record)\n");
  EXPECT_NE(run.err.find("file=libsecret-1.so"), std::string::npos) << "no loader trace";
  for (const char* library : {"file=libcurl", "file=libssl", "file=libcrypto.so"}) {
    EXPECT_EQ(run.err.find(library), std::string::npos) << library;
  }
}

TEST_F(ProgramSwitches, BusySignOutFailsWithExitCodeTwo) {
  store_valid_record();
  auto holder = hold_lock_elsewhere();
  signin_test::ProgramRun run = signin_test::run_program("--tovik-signout");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "shared sign-in: sign-out failed (busy)\n");
  EXPECT_TRUE(stored_record());
}

}  // namespace
