// The sign-in on a locked keyring, in the real program and in start-up: without a
// display the unlock prompt fails at once, with one (isolated.sh --display) it opens and
// nobody answers it. Either way the store has failed, within its bound: never "no
// record", never a sign-out that succeeds while the record stays.
#include "signin_fixture.h"

#include "keyring_tools.h"
#include "main/panel_address.h"
#include "signin/start_handoff.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs `step` and expects it to end within the store's bound and a little for the
// program to start and end.
template <class Step>
void within_the_bound(const char* name, Step step) {
  SCOPED_TRACE(name);
  auto started = Clock::now();
  step();
  EXPECT_LT(Clock::now() - started, shared_signin::kStoreTimeout + 2s);
}

// One case for all steps: the keyring stays locked for the rest of the process.
class LockedKeyring : public signin_test::SigninFixture {};

TEST_F(LockedKeyring, SignOutStateAndStartUpFailAsTheStoreWithinTheBound) {
  store_valid_record();
  signin_test::lock_keyring();
  within_the_bound("sign-out", [&] {
    signin_test::ProgramRun run = signin_test::run_program("--tovik-signout");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "shared sign-in: sign-out failed (no-vault)\n");
  });
  EXPECT_EQ(shared_signin::read_signed_out_at(folder()), 0);
  EXPECT_TRUE(platform.requests("/api/auth/logout").empty());
  within_the_bound("state", [&] {
    signin_test::ProgramRun run = signin_test::run_program("--tovik-signin-state");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "shared sign-in: signed out\n");
    EXPECT_EQ(run.err, "");
  });
  within_the_bound("start-up", [&] {
    testing::internal::CaptureStderr();
    EXPECT_EQ(start_handoff(panel_address), panel_address);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[tovik-signin] start: own sign-in (no-vault)\n");
  });
  EXPECT_TRUE(platform.requests("/api/auth/refresh").empty());
  EXPECT_FALSE(std::filesystem::exists(folder() / "device.lock"));
  EXPECT_EQ(signin_test::secrets_found_by_secret_tool().size(), 1u);
}

}  // namespace
