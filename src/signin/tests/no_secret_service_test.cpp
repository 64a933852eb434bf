// Runs under isolated.sh without a session bus: the credential store is unreachable.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shared_signin/signin_folder.h"
#include "signin/last_seen_signed_out_at.h"
#include "signin/sign_out.h"
#include "signin/signin_switches.h"
#include "signin/start_handoff.h"

namespace {

using namespace std::chrono_literals;

TEST(WithoutSecretService, StartHandOffIsNoVault) {
  ::unsetenv("TOVIK_SHARED_SIGNIN");
  auto started = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  EXPECT_EQ(start_handoff("https://app.tovik.ir/app/sanevo"), "https://app.tovik.ir/app/sanevo");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[tovik-signin] start: own sign-in (no-vault)\n");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST(WithoutSecretService, SignOutIsNoVaultAndKeepsTheStamp) {
  SigninContext context = make_signin_context(shared_signin::signin_dir());
  auto outcome = sign_out(context);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), "no-vault");
  EXPECT_EQ(shared_signin::read_signed_out_at(context.folder), 0);
}

TEST(WithoutSecretService, SwitchesAnswerSignedOutAndNoVault) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(run_signin_switches({"--tovik-signin-state"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "shared sign-in: signed out\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_signin_switches({"--tovik-signout"}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "shared sign-in: sign-out failed (no-vault)\n");
}

}  // namespace
