/*
 * Checks the shared record from three sides: making one from a user id and a token, writing it as
 * JSON, and reading JSON back. The validity tables send each input through both the bare check and
 * shared_record_new, so the two cannot drift apart. The reader's cases form a parameterized suite,
 * one test per text, and hold that a text gives either a complete valid record or none at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared_signin/shared_record.h"

namespace shared_signin {
namespace {

const std::string kToken = "abcdefghijklmnop";  // 16 bytes, the shortest valid token

TEST(SharedRecordRules, UserIdRule) {
  struct Case {
    std::string user_id;
    bool valid;
  };
  // An id has 1 to 64 bytes: 64 letters pass, 65 do not. Bytes above 0x7F are refused both as a
  // proper UTF-8 letter and as a stray byte.
  const Case cases[] = {
      {std::string(64, 'a'), true}, {std::string(65, 'a'), false}, {"", false},       {"Az_09-x", true},
      {"a.b", false},               {"a b", false},                 {"\xC3\xA9", false}, {"a\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user_id);
    EXPECT_EQ(is_valid_user_id(c.user_id), c.valid);
    EXPECT_EQ(shared_record_new(c.user_id, kToken).has_value(), c.valid);
  }
}

TEST(SharedRecordRules, RefreshTokenRule) {
  struct Case {
    std::string token;
    bool valid;
  };
  // Lengths from 16 to 4096 bytes pass, with both edges tried from either side. The cases built on
  // kToken are long enough already, so only the added characters can decide them.
  const Case cases[] = {
      {std::string(15, 't'), false},      {std::string(16, 't'), true},       {std::string(4096, 't'), true},
      {std::string(4097, 't'), false},    {kToken + " ", false},              {kToken + ",", false},
      {kToken + "\"", false},             {kToken + "%", false},              {kToken + "+/=~-._", true},
      {kToken + "\xC3\xBC", false},       {"", false},
  };
  for (const Case& c : cases) {
    // Cut short so that a failure does not print thousands of bytes.
    SCOPED_TRACE(c.token.substr(0, 40));
    EXPECT_EQ(is_valid_refresh_token(c.token), c.valid);
    EXPECT_EQ(shared_record_new("user", c.token).has_value(), c.valid);
  }
}

TEST(SharedRecordRules, NewRecordIsStampedNow) {
  // Readings before and after the call bracket the stamp, so the test needs no fixed clock and
  // holds even if the millisecond changes in between.
  std::int64_t before = now_ms();
  auto record = shared_record_new("user-1", kToken);
  std::int64_t after = now_ms();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->v, 1);
  EXPECT_EQ(record->user_id, "user-1");
  EXPECT_EQ(record->refresh_token, kToken);
  EXPECT_GE(record->updated_at, before);
  EXPECT_LE(record->updated_at, after);
  // Guards the unit: a clock counting seconds would give a value about a thousand times smaller
  // and fail here.
  EXPECT_GT(before, 1'600'000'000'000);
}

TEST(SharedRecordJson, CompactFixedOrder) {
  SharedRecord record{1, "u_1", "tok/en+=~abcdefgh", 1700000000000};
  std::string json = shared_record_to_json(record);
  EXPECT_EQ(json, R"({"v":1,"user_id":"u_1","refresh_token":"tok/en+=~abcdefgh","updated_at":1700000000000})");
  // The 66 bytes are 53 of braces, keys and punctuation plus the 13 digits of this stamp. With an
  // id of 3 bytes and a token of 17 the text has 86. The sum also relies on neither field needing
  // an escape.
  EXPECT_EQ(json.size(), 66 + record.user_id.size() + record.refresh_token.size());
  // Changed only after the size check, which holds for a stamp of 13 digits.
  record.updated_at = -5;
  EXPECT_EQ(shared_record_to_json(record), R"({"v":1,"user_id":"u_1","refresh_token":"tok/en+=~abcdefgh","updated_at":-5})");
}

TEST(SharedRecordJson, RoundTrip) {
  // The two extremes would not survive a detour through a double, which cannot hold INT64_MAX
  // exactly. The id and the token are at their greatest lengths as well.
  for (std::int64_t stamp : {std::int64_t{0}, std::int64_t{1700000000000}, INT64_MAX, INT64_MIN}) {
    SCOPED_TRACE(stamp);
    SharedRecord record{1, std::string(64, 'Z'), std::string(4096, '~'), stamp};
    // An empty optional never equals a record, so a text that fails to parse fails here too.
    EXPECT_EQ(parse_shared_record(shared_record_to_json(record)), record);
  }
}

// One text for the reader. The expected id and token are not listed, because each text that reads
// as a record carries "u1" and kToken.
struct ParseCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // letters and digits only.
  const char* name;
  std::string text;
  std::optional<std::int64_t> updated_at;  // none: reads as no record
};

// GoogleTest finds this by argument-dependent lookup and prints the short name instead of dumping
// the whole struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class SharedRecordReader : public testing::TestWithParam<ParseCase> {};

TEST_P(SharedRecordReader, ReadsOnlyValidRecords) {
  const ParseCase& c = GetParam();
  auto record = parse_shared_record(c.text);
  // Stops the test on a mismatch, so wherever a record is present below, c.updated_at has a value
  // and may be dereferenced.
  ASSERT_EQ(record.has_value(), c.updated_at.has_value()) << c.text;
  if (record) {
    EXPECT_EQ(record->v, 1);
    EXPECT_EQ(record->user_id, "u1");
    EXPECT_EQ(record->refresh_token, kToken);
    EXPECT_EQ(record->updated_at, *c.updated_at);
  }
}

// Has no braces or outer commas, so a case can put a version, a repeated key or an unknown member
// on either side.
const std::string kFields = R"("user_id":"u1","refresh_token":"abcdefghijklmnop")";

// Known keys may appear once, even with equal values; unknown ones are skipped with all they hold,
// so a "v" nested inside does not count. The version must be the integer 1: 1.0, 1e0 and "1" fail,
// and so does 257, which would turn into 1 if cut to 8 bits. A missing updated_at reads as 0, but
// null there is an error. The array form goes by position and takes three or four elements.
INSTANTIATE_TEST_SUITE_P(
    Forms, SharedRecordReader,
    testing::Values(
        ParseCase{"Object", R"({"v":1,)" + kFields + R"(,"updated_at":42})", 42},
        ParseCase{"AnyOrder", R"({"updated_at":7,"refresh_token":"abcdefghijklmnop","user_id":"u1","v":1})", 7},
        ParseCase{"NoUpdatedAt", R"({"v":1,)" + kFields + "}", 0},
        ParseCase{"WhiteSpaceAround", " \t\r\n{ \"v\" : 1 ,\n" + kFields + "} \n", 0},
        ParseCase{"UnknownScalar", R"({"x":"y","v":1,)" + kFields + "}", 0},
        ParseCase{"UnknownObject", R"({"v":1,"x":{"v":2,"a":[1,{"b":null}]},)" + kFields + "}", 0},
        ParseCase{"UnknownArray", R"({"v":1,"x":[[],{}],)" + kFields + R"(,"y":1.5e3,"z":null,"w":true})", 0},
        ParseCase{"UnknownKeyTwice", R"({"x":1,"x":2,"v":1,)" + kFields + "}", 0},
        ParseCase{"EscapedKeysAndValues", R"({"\u0076":1,"user_\u0069d":"u\u0031","refresh_token":"abcdefghijklmno\u0070"})", 0},
        ParseCase{"ArrayOfThree", R"([1,"u1","abcdefghijklmnop"])", 0},
        ParseCase{"ArrayOfFour", R"([1,"u1","abcdefghijklmnop",-9])", -9},
        ParseCase{"LargestStamp", R"({"v":1,)" + kFields + R"(,"updated_at":9223372036854775807})", INT64_MAX},
        ParseCase{"SmallestStamp", R"({"v":1,)" + kFields + R"(,"updated_at":-9223372036854775808})", INT64_MIN},
        ParseCase{"VTwice", R"({"v":1,"v":1,)" + kFields + "}", std::nullopt},
        ParseCase{"UserIdTwice", R"({"v":1,"user_id":"u1",)" + kFields + "}", std::nullopt},
        ParseCase{"UpdatedAtTwice", R"({"v":1,)" + kFields + R"(,"updated_at":1,"updated_at":1})", std::nullopt},
        ParseCase{"VersionTwo", R"({"v":2,)" + kFields + "}", std::nullopt},
        ParseCase{"VersionZero", R"({"v":0,)" + kFields + "}", std::nullopt},
        ParseCase{"VersionFraction", R"({"v":1.0,)" + kFields + "}", std::nullopt},
        ParseCase{"VersionExponent", R"({"v":1e0,)" + kFields + "}", std::nullopt},
        ParseCase{"VersionText", R"({"v":"1",)" + kFields + "}", std::nullopt},
        ParseCase{"VersionNull", R"({"v":null,)" + kFields + "}", std::nullopt},
        ParseCase{"VersionOutOfRange", R"({"v":257,)" + kFields + "}", std::nullopt},
        ParseCase{"VersionNegative", R"({"v":-1,)" + kFields + "}", std::nullopt},
        ParseCase{"VersionObject", R"({"v":{},)" + kFields + "}", std::nullopt},
        ParseCase{"MissingVersion", "{" + kFields + "}", std::nullopt},
        ParseCase{"MissingUserId", R"({"v":1,"refresh_token":"abcdefghijklmnop"})", std::nullopt},
        ParseCase{"MissingToken", R"({"v":1,"user_id":"u1"})", std::nullopt},
        ParseCase{"UserIdNumber", R"({"v":1,"user_id":5,"refresh_token":"abcdefghijklmnop"})", std::nullopt},
        ParseCase{"TokenArray", R"({"v":1,"user_id":"u1","refresh_token":["abcdefghijklmnop"]})", std::nullopt},
        ParseCase{"StampTooLarge", R"({"v":1,)" + kFields + R"(,"updated_at":9223372036854775808})", std::nullopt},
        ParseCase{"StampFraction", R"({"v":1,)" + kFields + R"(,"updated_at":1.5})", std::nullopt},
        ParseCase{"StampText", R"({"v":1,)" + kFields + R"(,"updated_at":"1"})", std::nullopt},
        ParseCase{"StampNull", R"({"v":1,)" + kFields + R"(,"updated_at":null})", std::nullopt},
        ParseCase{"InvalidUserId", R"({"v":1,"user_id":"u 1","refresh_token":"abcdefghijklmnop"})", std::nullopt},
        ParseCase{"ShortToken", R"({"v":1,"user_id":"u1","refresh_token":"abcdefghijklmno"})", std::nullopt},
        ParseCase{"ArrayOfTwo", R"([1,"u1"])", std::nullopt},
        ParseCase{"ArrayOfFive", R"([1,"u1","abcdefghijklmnop",0,0])", std::nullopt},
        ParseCase{"ArrayWrongTypes", R"(["u1",1,"abcdefghijklmnop"])", std::nullopt},
        ParseCase{"ArrayNested", R"([1,"u1",["abcdefghijklmnop"]])", std::nullopt},
        ParseCase{"ArrayNullStamp", R"([1,"u1","abcdefghijklmnop",null])", std::nullopt},
        ParseCase{"TrailingText", R"({"v":1,)" + kFields + "} x", std::nullopt},
        ParseCase{"TwoValues", R"({"v":1,)" + kFields + "}{}", std::nullopt},
        ParseCase{"NotJson", "user=u1", std::nullopt},
        ParseCase{"Empty", "", std::nullopt},
        ParseCase{"OnlyWhiteSpace", " \n", std::nullopt},
        ParseCase{"Null", "null", std::nullopt},
        ParseCase{"Number", "1", std::nullopt},
        ParseCase{"Text", R"("u1")", std::nullopt},
        ParseCase{"Truncated", R"({"v":1,"user_id":"u1")", std::nullopt},
        ParseCase{"CommentInside", R"({"v":1,/*x*/)" + kFields + "}", std::nullopt},
        ParseCase{"BadUtf8InText", "{\"v\":1,\"user_id\":\"u\xFF\",\"refresh_token\":\"abcdefghijklmnop\"}", std::nullopt},
        // What the JSON parser itself would let through: a byte-order mark before the
        // value, which it skips, and a NUL after it, where it stops reading.
        ParseCase{"ByteOrderMark", "\xEF\xBB\xBF{\"v\":1," + kFields + "}", std::nullopt},
        ParseCase{"NulThenText", "{\"v\":1," + kFields + "}" + std::string(1, '\0') + "x", std::nullopt},
        ParseCase{"NulAtTheEnd", "{\"v\":1," + kFields + "}" + std::string(1, '\0'), std::nullopt},
        ParseCase{"NulInAText", "{\"v\":1,\"x\":\"a" + std::string(1, '\0') + "\"," + kFields + "}", std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace shared_signin
