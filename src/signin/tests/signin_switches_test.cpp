// Runs under isolated.sh --keyring, like the start-up tests.
#include "signin_fixture.h"

#include "signin/signin_switches.h"

namespace {

struct SwitchRun {
  std::optional<int> exit_code;
  std::string out;
  std::string err;
};

SwitchRun run_switches(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  SwitchRun run;
  run.exit_code = run_signin_switches(args);
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

class SigninSwitches : public signin_test::SigninFixture {};

TEST_F(SigninSwitches, OnlyExactSwitchesCount) {
  store_valid_record();
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"https://app.tovik.ir/x"}, {"--TOVIK-SIGNOUT"},
                                        {"--tovik-signout=1"}, {"--tovik-signin-state=1", "-tovik-signout"},
                                        {" --tovik-signout"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    SwitchRun run = run_switches(args);
    EXPECT_EQ(run.exit_code, std::nullopt);
    EXPECT_EQ(run.out + run.err, "");
  }
  EXPECT_TRUE(stored_record());
}

TEST_F(SigninSwitches, StateReportsOnlyAValidRecord) {
  struct Case {
    std::optional<std::string> entry;
    const char* line;
  };
  const Case cases[] = {
      {std::nullopt, "shared sign-in: signed out\n"},
      {R"({"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop"})", "shared sign-in: signed in\n"},
      {"not a record", "shared sign-in: signed out\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(shared_signin::delete_record(shared_signin::vault_ids()));
    if (c.entry) store_record(*c.entry);
    SwitchRun run = run_switches({"x", "--tovik-signin-state"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, c.line);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_FALSE(std::filesystem::exists(folder() / "device.lock"));
  EXPECT_TRUE(platform.requests("/api/auth/logout").empty());
}

TEST_F(SigninSwitches, SignOutRemovesTheRecord) {
  platform.script("/api/auth/logout", 204, "");
  store_valid_record();
  SwitchRun run = run_switches({"--tovik-signout"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (record removed)\n");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(stored_record());
  EXPECT_EQ(platform.requests("/api/auth/logout").size(), 1u);
}

TEST_F(SigninSwitches, SignOutWithoutRecordStillAdvancesTheStamp) {
  SwitchRun run = run_switches({"--tovik-signout"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (no record)\n");
  EXPECT_GT(shared_signin::read_signed_out_at(folder()), 0);
}

TEST_F(SigninSwitches, BothGivenReportsStateAndSignsNothingOut) {
  store_valid_record();
  for (std::vector<std::string> args : {std::vector<std::string>{"--tovik-signout", "--tovik-signin-state"},
                                        {"--tovik-signin-state", "--tovik-signout"}}) {
    SwitchRun run = run_switches(args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "shared sign-in: signed in\n");
  }
  EXPECT_TRUE(stored_record());
  EXPECT_EQ(shared_signin::read_signed_out_at(folder()), 0);
}

TEST_F(SigninSwitches, SignOutIgnoresTheSharedSigninSwitch) {
  ::setenv("TOVIK_SHARED_SIGNIN", "0", 1);
  store_valid_record();
  SwitchRun run = run_switches({"--tovik-signout"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (record removed)\n");
  EXPECT_FALSE(stored_record());
}

TEST_F(SigninSwitches, SignOutWhileLockedElsewhereFailsBusy) {
  store_valid_record();
  auto holder = hold_lock_elsewhere();
  SwitchRun run = run_switches({"--tovik-signout"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "shared sign-in: sign-out failed (busy)\n");
  EXPECT_TRUE(stored_record());
}

}  // namespace
