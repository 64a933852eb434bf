// Runs under isolated.sh --keyring, like the start-up tests.
#include "signin_fixture.h"

#include "shared_signin/shared_record.h"
#include "signin/sign_out.h"

namespace {

using namespace std::chrono_literals;
using signin_test::kStoredToken;
using signin_test::StandInPlatform;

class SignOut : public signin_test::SigninFixture {
 protected:
  std::expected<bool, std::string> run_sign_out() {
    SigninContext context = make_signin_context(folder());
    return sign_out(context);
  }
};

TEST_F(SignOut, NoEntryStillAdvancesTheStampWithoutNetwork) {
  std::int64_t before = shared_signin::now_ms();
  EXPECT_EQ(run_sign_out(), false);
  EXPECT_GE(shared_signin::read_signed_out_at(folder()), before);
  EXPECT_TRUE(platform.requests("/api/auth/logout").empty());
  EXPECT_FALSE(std::filesystem::exists(folder() / "device.lock"));
}

TEST_F(SignOut, UnreadableEntryIsRemovedWithoutNetwork) {
  store_record("[1,2,3,4,5]");
  EXPECT_EQ(run_sign_out(), false);
  EXPECT_FALSE(stored_record());
  EXPECT_EQ(*shared_signin::read_record(shared_signin::vault_ids()), std::nullopt);
  EXPECT_TRUE(platform.requests("/api/auth/logout").empty());
}

TEST_F(SignOut, ValidRecordIsLoggedOutEverywhereAndRemoved) {
  platform.script("/api/auth/logout", 204, "");
  store_valid_record();
  write_stamp("1000\n");
  EXPECT_EQ(run_sign_out(), true);
  EXPECT_FALSE(stored_record());
  EXPECT_GT(shared_signin::read_signed_out_at(folder()), 1000);
  auto logout = platform.requests("/api/auth/logout");
  ASSERT_EQ(logout.size(), 1u);
  EXPECT_EQ(logout[0]["body"], std::string(R"({"everywhere":true,"refreshToken":")") + kStoredToken + R"("})");
}

TEST_F(SignOut, FailedLogoutStillSignsOutHere) {
  for (const StandInPlatform::Reply& reply : {StandInPlatform::Reply{.drop = true}, StandInPlatform::Reply{.status = 500},
                                              StandInPlatform::Reply{.status = 401}}) {
    SCOPED_TRACE(reply.status);
    platform.script("/api/auth/logout", reply);
    store_valid_record();
    write_stamp("1000\n");
    EXPECT_EQ(run_sign_out(), true);
    EXPECT_FALSE(stored_record());
    EXPECT_GT(shared_signin::read_signed_out_at(folder()), 1000);
  }
}

TEST_F(SignOut, TwoSignOutsInOneMillisecondStillGrowTheStamp) {
  std::int64_t future = shared_signin::now_ms() + 60'000;
  write_stamp(std::to_string(future) + "\n");
  EXPECT_EQ(run_sign_out(), false);
  EXPECT_EQ(shared_signin::read_signed_out_at(folder()), future + 1);
}

// The folder is the user's own choice there, so a link is followed: the sign-out takes
// the lock and writes the stamp in the folder linked to.
TEST_F(SignOut, SigninFolderChosenByTheUserMayBeALink) {
  const std::filesystem::path scratch(std::getenv("TOVIK_TEST_SCRATCH"));
  const std::filesystem::path runtime(std::getenv("XDG_RUNTIME_DIR"));
  struct Case {
    const char* name;
    std::filesystem::path link;
    bool named_by_variable;
  };
  const Case cases[] = {
      {"TOVIK_SIGNIN_DIR", scratch / "named-signin-folder", true},
      {"XDG_RUNTIME_DIR", runtime / shared_signin::signin_folder_name(std::getenv("HOME")), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path real = scratch / (std::string("real-") + c.name);
    std::filesystem::create_directories(real);
    std::filesystem::remove_all(c.link);
    std::filesystem::create_directory_symlink(real, c.link);
    if (c.named_by_variable) ::setenv("TOVIK_SIGNIN_DIR", c.link.c_str(), 1);
    EXPECT_EQ(folder(), c.link);
    EXPECT_EQ(run_sign_out(), false);
    EXPECT_GT(shared_signin::read_signed_out_at(real), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(c.link));
    ::unsetenv("TOVIK_SIGNIN_DIR");
  }
}

TEST_F(SignOut, LockHeldElsewhereChangesNothing) {
  store_valid_record();
  write_stamp("1000\n");
  auto holder = hold_lock_elsewhere();
  auto started = std::chrono::steady_clock::now();
  auto outcome = run_sign_out();
  EXPECT_GE(std::chrono::steady_clock::now() - started, 3s);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), "busy");
  EXPECT_TRUE(stored_record());
  EXPECT_EQ(shared_signin::read_signed_out_at(folder()), 1000);
}

}  // namespace
