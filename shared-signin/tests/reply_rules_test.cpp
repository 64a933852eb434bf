/*
 * Checks how an HTTP reply becomes either a JSON value or one of three errors, how a text member
 * is then taken from that value, and which strings may serve as header values. The replies are
 * built by hand, so no connection is needed. The status is judged first, and the body counts only
 * within 2xx.
 */
#include <gtest/gtest.h>

#include "net/json_reply.h"

namespace shared_signin {
namespace {

TEST(ReplyClassification, StatusAndBody) {
  struct Case {
    const char* name;
    HttpReply reply;
    std::optional<ReplyError> error;  // none: a JSON value
  };
  // The members of a reply are whether a head came, the status, whether the body came whole, and
  // the body. A 401 is refused even with its body cut off. The NUL cases pass a length, since a
  // plain literal would end at the NUL: 7 bytes of object, the NUL and "x" make 9.
  const Case cases[] = {
      {"NoHead", {false, 0, false, ""}, ReplyError::unavailable},
      {"Unauthorized", {true, 401, false, ""}, ReplyError::refused},
      {"Forbidden", {true, 403, true, "{}"}, ReplyError::refused},
      {"BadRequest", {true, 400, true, "{}"}, ReplyError::unavailable},
      {"NotFound", {true, 404, true, ""}, ReplyError::unavailable},
      {"TooMany", {true, 429, true, ""}, ReplyError::unavailable},
      {"ServerError", {true, 500, true, ""}, ReplyError::unavailable},
      {"Unavailable", {true, 503, true, ""}, ReplyError::unavailable},
      {"Redirect", {true, 302, true, ""}, ReplyError::unavailable},
      {"BodyCutOff", {true, 200, false, "{\"ticket\":"}, ReplyError::bad_reply},
      {"EmptyBody", {true, 200, true, ""}, ReplyError::bad_reply},
      {"Html", {true, 200, true, "<html><body>hi</body></html>"}, ReplyError::bad_reply},
      {"TwoValues", {true, 200, true, "{} {}"}, ReplyError::bad_reply},
      {"ByteOrderMark", {true, 200, true, "\xEF\xBB\xBF{\"a\":1}"}, ReplyError::bad_reply},
      {"NulThenText", {true, 200, true, std::string("{\"a\":1}\0x", 9)}, ReplyError::bad_reply},
      {"NulAtTheEnd", {true, 200, true, std::string("{\"a\":1}\0", 8)}, ReplyError::bad_reply},
      {"Object", {true, 200, true, " {\"a\":1}\n"}, std::nullopt},
      {"Null", {true, 200, true, "null"}, std::nullopt},
      {"Created", {true, 201, true, "[]"}, std::nullopt},
      {"EdgeOfRange", {true, 299, true, "1"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto value = read_json_reply(c.reply);
    // Must stop on a mismatch, because error() may be read only when there is no value.
    ASSERT_EQ(value.has_value(), !c.error.has_value());
    if (c.error) {
      EXPECT_EQ(value.error(), *c.error);
    }
  }
}

TEST(ReplyClassification, StringMembers) {
  auto reply = nlohmann::json::parse(R"({"ticket":"x","n":5})");
  EXPECT_EQ(string_member(reply, "ticket"), "x");
  EXPECT_EQ(string_member(reply, "n").error(), ReplyError::bad_reply);
  EXPECT_EQ(string_member(reply, "missing").error(), ReplyError::bad_reply);
  // A value that is no object must give an error as well, not an exception.
  EXPECT_EQ(string_member(nlohmann::json(nullptr), "ticket").error(), ReplyError::bad_reply);
  EXPECT_EQ(string_member(nlohmann::json::parse(R"(["ticket"])"), "ticket").error(), ReplyError::bad_reply);
}

TEST(ReplyClassification, Words) {
  EXPECT_EQ(reply_error_word(ReplyError::refused), "refused");
  EXPECT_EQ(reply_error_word(ReplyError::unavailable), "unavailable");
  EXPECT_EQ(reply_error_word(ReplyError::bad_reply), "bad-reply");
}

TEST(HeaderValue, RefusesControlCharacters) {
  EXPECT_TRUE(is_header_value("abc.DEF-123_~+/="));
  EXPECT_TRUE(is_header_value("with\ttab and space"));
  EXPECT_TRUE(is_header_value("\xC3\xBC"));
  EXPECT_TRUE(is_header_value(""));
  // A line break would begin another header line. The NUL is made by count because a literal would
  // come out empty.
  for (std::string bad : {std::string("a\r\nX-Injected: 1"), std::string("a\n"), std::string(1, '\0'), std::string("\x7F"),
                          std::string("\x1F")}) {
    SCOPED_TRACE(testing::PrintToString(bad));
    EXPECT_FALSE(is_header_value(bad));
  }
}

}  // namespace
}  // namespace shared_signin
