// Runs under isolated.sh --keyring: a private Secret Service, sign-in folder and the
// stand-in platform on the built-in platform host.
#include "signin_fixture.h"

#include "keyring_tools.h"

#include "main/panel_address.h"
#include "shared_signin/handoff_address.h"
#include "shared_signin/shared_record.h"
#include "signin/last_seen_signed_out_at.h"
#include "signin/start_handoff.h"

namespace {

using namespace std::chrono_literals;
using signin_test::kStoredToken;
using signin_test::kStoredUser;
using signin_test::StandInPlatform;

const std::string kStart(panel_address);
const std::string kTicket = "ticket-0123456789abcdef";
const std::string kNewToken = "renewed-refresh-token-01";
const std::string kRefreshReply = R"({"token":"access-token-9","refreshToken":")" + kNewToken + R"("})";

class StartHandoff : public signin_test::SigninFixture {
 protected:
  // start_handoff's result and the one line it wrote.
  std::pair<std::string, std::string> run_start() {
    testing::internal::CaptureStderr();
    std::string address = start_handoff(kStart);
    return {address, testing::internal::GetCapturedStderr()};
  }

  static std::string own_signin(const char* reason) {
    return std::string("[tovik-signin] start: own sign-in (") + reason + ")\n";
  }
};

TEST_F(StartHandoff, SwitchedOffTouchesNothing) {
  store_valid_record();
  for (const char* value : {"0", " 0 "}) {
    SCOPED_TRACE(value);
    ::setenv("TOVIK_SHARED_SIGNIN", value, 1);
    last_seen_signed_out_at = 77;
    auto [address, log] = run_start();
    EXPECT_EQ(address, kStart);
    EXPECT_EQ(log, "[tovik-signin] start: off\n");
    EXPECT_EQ(last_seen_signed_out_at.load(), 77);
  }
  EXPECT_FALSE(std::filesystem::exists(folder()));
  EXPECT_TRUE(platform.requests("/api/auth/refresh").empty());
}

TEST_F(StartHandoff, OtherSwitchValuesMeanOn) {
  for (const char* value : {"00", "false", ""}) {
    SCOPED_TRACE(value);
    ::setenv("TOVIK_SHARED_SIGNIN", value, 1);
    EXPECT_EQ(run_start().second, own_signin("no-record"));
  }
}

TEST_F(StartHandoff, EmptyStoreOnlyRecordsTheStamp) {
  write_stamp("1234\n");
  last_seen_signed_out_at = 0;
  auto [address, log] = run_start();
  EXPECT_EQ(address, kStart);
  EXPECT_EQ(log, own_signin("no-record"));
  EXPECT_EQ(last_seen_signed_out_at.load(), 1234);
  EXPECT_FALSE(stored_record());
  EXPECT_EQ(shared_signin::read_signed_out_at(folder()), 1234);
  EXPECT_FALSE(std::filesystem::exists(folder() / "device.lock"));
  EXPECT_TRUE(platform.requests("/api/auth/refresh").empty());
}

TEST_F(StartHandoff, UnreadableEntryIsNoRecord) {
  store_record(R"({"v":2,"user_id":"u","refresh_token":"abcdefghijklmnop"})");
  EXPECT_EQ(run_start().second, own_signin("no-record"));
}

TEST_F(StartHandoff, SharedSessionGivesTicketHandOff) {
  platform.script("/api/auth/refresh", 200, kRefreshReply);
  platform.script("/api/sso/ticket", 200, R"({"ticket":")" + kTicket + R"("})");
  store_valid_record();
  std::int64_t before = shared_signin::now_ms();
  auto [address, log] = run_start();

  EXPECT_EQ(address, "https://app.tovik.ir/api/sso/session?ticket=" + kTicket +
                         "&next=%2Fapp%2Fsanevo%3Fstandalone%3D1%26sv%3D1.0.0.2");
  EXPECT_EQ(log, "[tovik-signin] start: shared session \u2192 ticket hand-off\n");
  auto renewed = stored_record();
  ASSERT_TRUE(renewed);
  EXPECT_EQ(renewed->user_id, kStoredUser);
  EXPECT_EQ(renewed->refresh_token, kNewToken);
  EXPECT_GE(renewed->updated_at, before);
  auto refresh = platform.requests("/api/auth/refresh");
  ASSERT_EQ(refresh.size(), 1u);
  EXPECT_EQ(refresh[0]["body"], std::string(R"({"refreshToken":")") + kStoredToken + R"("})");
  auto ticket = platform.requests("/api/sso/ticket");
  ASSERT_EQ(ticket.size(), 1u);
  EXPECT_EQ(ticket[0]["headers"]["authorization"], "Bearer access-token-9");
  EXPECT_FALSE(std::filesystem::exists(folder() / "device.lock"));
}

TEST_F(StartHandoff, HandOffKeepsTheStartAddressPath) {
  platform.script("/api/auth/refresh", 200, kRefreshReply);
  platform.script("/api/sso/ticket", 200, R"({"ticket":")" + kTicket + R"("})");
  store_valid_record();
  testing::internal::CaptureStderr();
  std::string address = start_handoff("https://app.tovik.ir//app/other?x=1#top");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(address, shared_signin::handoff_url("https://app.tovik.ir", kTicket, "/app/other?x=1#top"));
}

TEST_F(StartHandoff, RefusedRefreshDeletesTheRecord) {
  platform.script("/api/auth/refresh", 401, "");
  store_valid_record();
  auto [address, log] = run_start();
  EXPECT_EQ(address, kStart);
  EXPECT_EQ(log, own_signin("refused"));
  EXPECT_FALSE(stored_record());
  EXPECT_TRUE(platform.requests("/api/sso/ticket").empty());
}

TEST_F(StartHandoff, UnreachableRefreshKeepsTheRecord) {
  const StandInPlatform::Reply replies[] = {{.drop = true}, {.status = 503}, {.status = 200, .body = "<html></html>"},
                                            {.status = 200, .body = R"({"token":"a"})"}};
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.status);
    platform.script("/api/auth/refresh", reply);
    store_valid_record();
    auto [address, log] = run_start();
    EXPECT_EQ(address, kStart);
    EXPECT_EQ(log, own_signin("offline"));
    auto kept = stored_record();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->refresh_token, kStoredToken);
  }
}

TEST_F(StartHandoff, ShortRenewedTokenKeepsTheOldRecord) {
  platform.script("/api/auth/refresh", 200, R"({"token":"a","refreshToken":"fifteen-bytes-x"})");
  store_valid_record();
  EXPECT_EQ(run_start().second, own_signin("no-vault"));
  auto kept = stored_record();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->refresh_token, kStoredToken);
  EXPECT_TRUE(platform.requests("/api/sso/ticket").empty());
}

TEST_F(StartHandoff, RefusedTicketDeletesTheRenewedRecord) {
  platform.script("/api/auth/refresh", 200, kRefreshReply);
  platform.script("/api/sso/ticket", 403, "");
  store_valid_record();
  EXPECT_EQ(run_start().second, own_signin("refused"));
  EXPECT_FALSE(stored_record());
}

TEST_F(StartHandoff, FailedTicketKeepsTheRenewedRecord) {
  platform.script("/api/auth/refresh", 200, kRefreshReply);
  platform.script("/api/sso/ticket", 200, R"({"ticket":"too-short"})");
  store_valid_record();
  EXPECT_EQ(run_start().second, own_signin("offline"));
  auto kept = stored_record();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->refresh_token, kNewToken);
}

// The refresh's connection is kept alive and then closed on the ticket request without
// an answer: the ticket call reached the platform once, and the start goes on offline.
TEST_F(StartHandoff, TicketCallCutOffIsNeverSentAgain) {
  platform.script("/api/auth/refresh", 200, kRefreshReply);
  platform.script("/api/sso/ticket", 200, R"({"ticket":")" + kTicket + R"("})");
  platform.script("/api/sso/ticket", StandInPlatform::Reply{.drop = true, .times = 1});
  store_valid_record();
  auto [address, log] = run_start();
  EXPECT_EQ(address, kStart);
  EXPECT_EQ(log, own_signin("offline"));
  EXPECT_EQ(platform.requests("/api/sso/ticket").size(), 1u);
  auto kept = stored_record();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->refresh_token, kNewToken);
}

// An item another program stored (with a schema name of its own) is the one the
// renewed record rewrites.
TEST_F(StartHandoff, RenewalRewritesTheItemAnotherProgramStored) {
  platform.script("/api/auth/refresh", 200, kRefreshReply);
  platform.script("/api/sso/ticket", 200, R"({"ticket":")" + kTicket + R"("})");
  signin_test::store_with_secret_tool(std::string(R"({"v":1,"user_id":")") + kStoredUser + R"(","refresh_token":")" +
                                      kStoredToken + R"("})");
  EXPECT_EQ(run_start().second, "[tovik-signin] start: shared session \u2192 ticket hand-off\n");
  auto items = signin_test::secrets_found_by_secret_tool();
  ASSERT_EQ(items.size(), 1u);
  auto renewed = shared_signin::parse_shared_record(items[0]);
  ASSERT_TRUE(renewed);
  EXPECT_EQ(renewed->refresh_token, kNewToken);
}

TEST_F(StartHandoff, LockHeldElsewhereIsBusyAfterThreeSeconds) {
  store_valid_record();
  write_stamp("99\n");
  auto holder = hold_lock_elsewhere();
  auto started = std::chrono::steady_clock::now();
  auto [address, log] = run_start();
  auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(address, kStart);
  EXPECT_EQ(log, own_signin("busy"));
  EXPECT_GE(waited, 3s);
  EXPECT_LT(waited, 4s);
  EXPECT_EQ(last_seen_signed_out_at.load(), 99);  // recorded before the lock
  EXPECT_TRUE(platform.requests("/api/auth/refresh").empty());
  EXPECT_TRUE(stored_record());
}

TEST_F(StartHandoff, HomeThatIsNotUtf8UsesTheUnhashedFolder) {
  ::setenv("HOME", "/home/\xFF\xFE", 1);
  EXPECT_EQ(run_start().second, own_signin("no-record"));
  EXPECT_EQ(folder().filename(), "tovik-signin-84222325");
  EXPECT_TRUE(std::filesystem::is_directory(folder()));
}

}  // namespace
