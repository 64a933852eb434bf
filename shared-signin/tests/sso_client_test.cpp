// Runs against the stand-in platform over HTTPS (isolated.sh provides the host name
// and trusts the stand-in's certificate); TLS verification stays on.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "child_process.h"
#include "scratch_folder.h"
#include "stand_in_platform.h"
#include "shared_signin/sso_client.h"

namespace shared_signin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using signin_test::StandInPlatform;

const std::string kTicket = "ticket-0123456789";  // 17 bytes

// Runs `call` and expects it to fail with `error` once `timeout` is over, not much later.
template <class Call>
void expect_given_up_after(std::chrono::milliseconds timeout, ReplyError error, Call call) {
  // Both ends of the wait are checked: a call that ends early failed for some other reason, and
  // one that ends much later is not bound by this time-out.
  auto start = Clock::now();
  EXPECT_EQ(call().error(), error);
  auto waited = Clock::now() - start;
  EXPECT_GE(waited, timeout);
  EXPECT_LT(waited, timeout + 1500ms);
}

class SsoClientCalls : public testing::Test {
 protected:
  StandInPlatform platform;
  SsoClient client = http_client(platform.base_address());
};

TEST_F(SsoClientCalls, RequestsCarryCompactSortedBodiesAndHeaders) {
  platform.script("/api/sso/ticket", 200, R"({"ticket":")" + kTicket + R"("})");
  platform.script("/api/sso/client-session", 200, R"({"user":{"id":"u1"},"token":"a","refreshToken":"r"})");
  platform.script("/api/auth/refresh", 200, R"({"token":"a","refreshToken":"r"})");
  platform.script("/api/auth/logout", 204, "");
  EXPECT_EQ(mint_ticket(client, "access-1"), kTicket);
  EXPECT_TRUE(redeem_ticket(client, "t/1"));
  EXPECT_TRUE(refresh_session(client, "refresh-1"));
  log_out_everywhere(client, "refresh-2");

  struct Expected {
    const char* path;
    const char* body;
  };
  // Bodies are compared as exact text, so an added space or another order of members fails:
  // "everywhere" has to come before "refreshToken".
  const Expected expected[] = {
      {"/api/sso/ticket", R"({"panel":"peyla-desktop"})"},
      {"/api/sso/client-session", R"({"ticket":"t/1"})"},
      {"/api/auth/refresh", R"({"refreshToken":"refresh-1"})"},
      {"/api/auth/logout", R"({"everywhere":true,"refreshToken":"refresh-2"})"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.path);
    auto requests = platform.requests(e.path);
    // Must stop on a mismatch since requests[0] is read next. Exactly one also means that no call
    // was sent twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "POST");
    EXPECT_EQ(requests[0]["body"], e.body);
    EXPECT_EQ(requests[0]["headers"]["content-type"], "application/json");
    EXPECT_EQ(requests[0]["headers"]["user-agent"], "TovikDesktop-Signin/0.1.0");
    bool has_authorization = requests[0]["headers"].contains("authorization");
    // The access token belongs to the ticket request alone; the other three carry their ticket or
    // refresh token in the body and must have no authorization header.
    EXPECT_EQ(has_authorization, std::string(e.path) == "/api/sso/ticket");
  }
  EXPECT_EQ(platform.requests("/api/sso/ticket")[0]["headers"]["authorization"], "Bearer access-1");
}

TEST_F(SsoClientCalls, TicketReplyClassification) {
  struct Case {
    int status;
    std::string body;
    std::optional<ReplyError> error;
  };
  // The status goes before the body, so a 403 is refused even though it brings a usable ticket.
  // Within 2xx the ticket must be a string of at least 16 bytes: "ticket-" and 8 digits make 15
  // and fail, 9 digits make 16 and pass. Extra members and white space around the object do no
  // harm.
  const Case cases[] = {
      {401, "", ReplyError::refused},
      {403, R"({"ticket":"ticket-0123456789"})", ReplyError::refused},
      {400, "", ReplyError::unavailable},
      {404, "", ReplyError::unavailable},
      {429, "", ReplyError::unavailable},
      {500, "", ReplyError::unavailable},
      {503, "oops", ReplyError::unavailable},
      {301, "", ReplyError::unavailable},
      {200, "", ReplyError::bad_reply},
      {200, "<html><body>sign in</body></html>", ReplyError::bad_reply},
      {200, "null", ReplyError::bad_reply},
      {200, R"(["ticket-0123456789"])", ReplyError::bad_reply},
      {200, R"({"ticket":"ticket-01234567"})", ReplyError::bad_reply},  // 15 bytes
      {200, R"({"ticket":1234567890123456789})", ReplyError::bad_reply},
      {200, R"({"other":"ticket-0123456789"})", ReplyError::bad_reply},
      {200, R"({"ticket":"ticket-012345678"})", std::nullopt},  // 16 bytes
      {201, R"( {"ticket":"ticket-012345678","extra":[1]} )", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    platform.script("/api/sso/ticket", c.status, c.body);
    // All rounds go through the same client, so an error in one must not spoil the calls after it.
    auto ticket = mint_ticket(client, "access");
    ASSERT_EQ(ticket.has_value(), !c.error.has_value());
    if (c.error) {
      EXPECT_EQ(ticket.error(), *c.error);
    } else {
      EXPECT_EQ(*ticket, "ticket-012345678");
    }
  }
}

TEST_F(SsoClientCalls, SessionReplyMembers) {
  struct Case {
    std::string body;
    bool ok;
  };
  // An empty access token passes because it is still a string, while an empty user id is refused.
  // A missing member, null and a value of the wrong type all end as the same bad reply.
  const Case cases[] = {
      {R"({"user":{"id":"u1","name":"x"},"token":"","refreshToken":"r"})", true},
      {R"({"user":{"id":""},"token":"a","refreshToken":"r"})", false},
      {R"({"user":{"id":7},"token":"a","refreshToken":"r"})", false},
      {R"({"user":"u1","token":"a","refreshToken":"r"})", false},
      {R"({"user":{"id":"u1"},"refreshToken":"r"})", false},
      {R"({"user":{"id":"u1"},"token":"a","refreshToken":null})", false},
      {R"({"token":"a","refreshToken":"r"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    platform.script("/api/sso/client-session", 200, c.body);
    auto grant = redeem_ticket(client, kTicket);
    ASSERT_EQ(grant.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(grant->user_id, "u1");
      EXPECT_EQ(grant->access_token, "");
      EXPECT_EQ(grant->refresh_token, "r");
    } else {
      EXPECT_EQ(grant.error(), ReplyError::bad_reply);
    }
  }
}

TEST_F(SsoClientCalls, RefreshReplyMembers) {
  platform.script("/api/auth/refresh", 200, R"({"token":"acc","refreshToken":"ref","user":{}})");
  auto tokens = refresh_session(client, "r");
  ASSERT_TRUE(tokens);
  EXPECT_EQ(tokens->access_token, "acc");
  EXPECT_EQ(tokens->refresh_token, "ref");
  // Half a pair is an error as a whole: the access token is not handed out without its refresh
  // token.
  platform.script("/api/auth/refresh", 200, R"({"token":"acc"})");
  EXPECT_EQ(refresh_session(client, "r").error(), ReplyError::bad_reply);
  platform.script("/api/auth/refresh", 401, "");
  EXPECT_EQ(refresh_session(client, "r").error(), ReplyError::refused);
}

TEST_F(SsoClientCalls, UnscriptedPathAndDroppedConnectionAreUnavailable) {
  EXPECT_EQ(refresh_session(client, "r").error(), ReplyError::unavailable);  // the stand-in's 404
  // Closing the connection without an answer counts the same as an error status such as the 404
  // above.
  platform.script("/api/auth/refresh", StandInPlatform::Reply{.drop = true});
  EXPECT_EQ(refresh_session(client, "r").error(), ReplyError::unavailable);
}

TEST_F(SsoClientCalls, TokenThatIsNoHeaderValueIsNeverSent) {
  for (const char* token : {"a\r\nX-Injected: 1", "a\nb", "a\x7F"}) {
    SCOPED_TRACE(testing::PrintToString(token));
    // The result is unavailable and not refused, as the platform was never asked.
    EXPECT_EQ(mint_ticket(client, token).error(), ReplyError::unavailable);
  }
  EXPECT_TRUE(platform.requests("/api/sso/ticket").empty());
}

// A reply is read up to its size limit; one byte more makes it a bad reply. Outside 2xx
// the status alone decides, whatever the size.
TEST_F(SsoClientCalls, RepliesUpToTheSizeLimit) {
  // Contains both quotes of an empty padding but not the closing brace: 11 + 17 + 14 = 42 bytes.
  const std::string members = R"({"ticket":")" + kTicket + R"(","padding":"")";
  for (std::size_t over : {0, 1}) {
    SCOPED_TRACE(over);
    // The whole body is these 42 bytes, the padding and the brace, hence the 1 taken off. It comes
    // to exactly kReplyBodyLimit when over is 0, and to one byte more when it is 1.
    std::string padding(kReplyBodyLimit - members.size() - 1 + over, 'x');
    platform.script("/api/sso/ticket", 200, R"({"ticket":")" + kTicket + R"(","padding":")" + padding + R"("})");
    auto ticket = mint_ticket(client, "access");
    if (over == 0) {
      EXPECT_EQ(ticket, kTicket);
    } else {
      EXPECT_EQ(ticket.error(), ReplyError::bad_reply);
    }
  }
  platform.script("/api/sso/ticket", 500, std::string(10 * 1024 * 1024, 'x'));
  EXPECT_EQ(mint_ticket(client, "access").error(), ReplyError::unavailable);
}

// On Linux ru_maxrss is in KiB and is the highest value so far, not the present one. Memory that a
// call takes and gives back before returning therefore still shows.
long peak_resident_kib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A reply of 1 GiB is given up as soon as it passes the limit: a bad reply at once,
// without holding the memory it would take.
TEST(SsoClientReplies, HugeReplyIsABadReplyAtOnceWithoutHoldingIt) {
  signin_test::ChildProcess server({TOVIK_TEST_PYTHON, BODY_SERVER, "flood"}, {false, true, {}});
  // The child's first line is its port, which the address below needs.
  auto port = server.read_line(10s);
  ASSERT_TRUE(port);
  SsoClient client = http_client("https://app.tovik.ir:" + *port);
  // Taken after the server has started and the client exists, so that the difference covers little
  // but the call. The bound of 128 * 1024 KiB is 128 MiB, an eighth of the body.
  const long peak_before = peak_resident_kib();
  auto start = Clock::now();
  EXPECT_EQ(mint_ticket(client, "access").error(), ReplyError::bad_reply);
  // A body that runs out of time is a bad reply too, so only this bound shows that the size ended
  // the call.
  EXPECT_LT(Clock::now() - start, 2s);
  // Loading the client library and the CA store counts too (several times more under the
  // sanitizers); the body would take 1 GiB.
  EXPECT_LT(peak_resident_kib() - peak_before, 128 * 1024);
}

// The platform keeps the connection of the first call alive, then closes it on the
// second request without an answer: that request reached it once and is not sent again
// on a new connection (where it would have succeeded), so the call is unavailable.
TEST_F(SsoClientCalls, CallIsNeverSentAgainWhenTheKeptConnectionDies) {
  platform.script("/api/auth/refresh", 200, R"({"token":"a","refreshToken":"r"})");
  platform.script("/api/sso/ticket", 200, R"({"ticket":")" + kTicket + R"("})");
  // Used up by one request, after which the lasting reply scripted above applies again. If the
  // client repeated the request by itself, it would get kTicket and the next check would fail.
  platform.script("/api/sso/ticket", StandInPlatform::Reply{.drop = true, .times = 1});
  // Opens the connection that the ticket call then reuses; without a first call that succeeds
  // there would be no kept connection to lose.
  ASSERT_TRUE(refresh_session(client, "r"));
  EXPECT_EQ(mint_ticket(client, "access").error(), ReplyError::unavailable);
  EXPECT_EQ(platform.requests("/api/sso/ticket").size(), 1u);
  // The loss does not stick to the client: a new call from outside gets through.
  EXPECT_EQ(mint_ticket(client, "access"), kTicket);
}

TEST_F(SsoClientCalls, SlowHeadWithinTheTimeOutIsAwaited) {
  // The counterpart of the time-out tests: a late answer is still a good one as long as it stays
  // within kReplyHeadTimeout.
  platform.script("/api/sso/ticket", StandInPlatform::Reply{200, R"({"ticket":")" + kTicket + R"("})", 1.0});
  EXPECT_EQ(mint_ticket(client, "access"), kTicket);
}

TEST_F(SsoClientCalls, PlatformThatNeverAnswersIsGivenUpAfterEightSeconds) {
  platform.script("/api/auth/refresh", StandInPlatform::Reply{.hang = true});
  // No head ever arrives, so there is no status to judge and the call ends as unavailable.
  expect_given_up_after(kReplyHeadTimeout, ReplyError::unavailable, [&] { return refresh_session(client, "r"); });
}

TEST(SsoClientTimeOuts, BodyThatNeverEndsIsABadReplyAfterEightSeconds) {
  signin_test::ChildProcess server({TOVIK_TEST_PYTHON, BODY_SERVER, "stall"}, {false, true, {}});
  auto port = server.read_line(10s);
  ASSERT_TRUE(port);
  SsoClient client = http_client("https://app.tovik.ir:" + *port);
  // Here the head has arrived and only the body stalls, so a time-out of its own applies and the
  // result is a bad reply instead of unavailable.
  expect_given_up_after(kReplyBodyTimeout, ReplyError::bad_reply, [&] { return mint_ticket(client, "access"); });
}

TEST(SsoClientTimeOuts, ClosedPortIsUnavailableAtOnce) {
  SsoClient client = http_client("https://app.tovik.ir:1");
  auto start = Clock::now();
  EXPECT_EQ(mint_ticket(client, "access").error(), ReplyError::unavailable);
  // A refused connection has to be reported right away and must not use up the time allowed for a
  // reply.
  EXPECT_LT(Clock::now() - start, 1s);
}

// Several clients in a row share one loaded CA store; it must still refuse a server
// whose certificate no trusted authority signed.
TEST(SsoClientTrust, OnlyTrustedCertificatesAreAccepted) {
  // Declared before the child processes and so destroyed after them, as the untrusted server is
  // given files inside it.
  signin_test::ScratchFolder scratch;
  std::string cert = (scratch.path() / "self.crt").string();
  std::string key = (scratch.path() / "self.key").string();
  // The certificate names the very host that the client asks for, both as subject and as
  // alternative name. Its signer is then the one thing left to object to.
  signin_test::ChildProcess openssl({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                                     "-nodes", "-days", "2", "-subj", "/CN=app.tovik.ir", "-addext",
                                     "subjectAltName=DNS:app.tovik.ir", "-keyout", key, "-out", cert},
                                    {false, true, {}});
  // Both files must be complete before the untrusted server is started with them.
  ASSERT_EQ(openssl.wait(20s), 0);
  // The body is JSON held in a JSON string, which is why its quotes are escaped.
  const std::string replies = R"({"/api/sso/ticket":"{\"ticket\":\"ticket-0123456789abcdef\"}"})";
  signin_test::ChildProcess trusted({TOVIK_TEST_PYTHON, INSTANT_PLATFORM_SERVER, "0", replies}, {false, true, {}});
  signin_test::ChildProcess untrusted({TOVIK_TEST_PYTHON, INSTANT_PLATFORM_SERVER, "0", replies, cert, key},
                                      {false, true, {}});
  auto trusted_port = trusted.read_line(10s);
  auto untrusted_port = untrusted.read_line(10s);
  ASSERT_TRUE(trusted_port && untrusted_port);
  // Good and bad servers take turns, so a store loaded for an earlier client is tried again after
  // both an accepted and a rejected certificate.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    SsoClient good = http_client("https://app.tovik.ir:" + *trusted_port);
    EXPECT_EQ(mint_ticket(good, "access"), "ticket-0123456789abcdef");
    SsoClient bad = http_client("https://app.tovik.ir:" + *untrusted_port);
    // The handshake fails before any HTTP reply exists, hence unavailable, although this server
    // has the same ticket to give.
    EXPECT_EQ(mint_ticket(bad, "access").error(), ReplyError::unavailable);
    // The same trusted server under another name: a trusted signer is not enough, the certificate
    // must also be made out to the host in the address.
    SsoClient wrong_name = http_client("https://localhost:" + *trusted_port);
    EXPECT_EQ(mint_ticket(wrong_name, "access").error(), ReplyError::unavailable);
  }
}

TEST(SsoClientTimeOuts, BuiltInBaseAddress) {
  EXPECT_EQ(http_client().base_address(), default_base_address());
  EXPECT_TRUE(default_base_address().starts_with("https://"));
  // Request paths begin with a slash, so one at the end of the base would be doubled.
  EXPECT_FALSE(default_base_address().ends_with("/"));
}

}  // namespace
}  // namespace shared_signin
