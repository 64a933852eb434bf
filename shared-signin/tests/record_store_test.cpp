// Runs against a private gnome-keyring Secret Service (isolated.sh --keyring).
#include <gtest/gtest.h>

#include "child_process.h"
#include "shared_signin/record_store.h"

namespace shared_signin {
namespace {

using namespace std::chrono_literals;
using signin_test::ChildProcess;

// What any other program sees under the entry's two attributes.
std::optional<std::string> lookup_with_secret_tool() {
  ChildProcess tool({"secret-tool", "lookup", "service", "ir.tovik.desktop.signin", "username", "shared"},
                    {false, true, {}});
  std::string text;
  while (auto line = tool.read_line(5s)) text += *line + "\n";
  if (tool.wait(5s) != 0) return std::nullopt;
  if (!text.empty()) text.pop_back();
  return text;
}

class RecordStore : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(delete_record(ids)); }
  VaultIds ids = vault_ids();
  SharedRecord record{1, "user-7", "refresh/token+=~0123", 1700000000000};
};

TEST_F(RecordStore, FixedIds) {
  EXPECT_EQ(ids.service, "ir.tovik.desktop.signin");
  EXPECT_EQ(ids.account, "shared");
}

TEST_F(RecordStore, MissingEntryIsNoRecordAndDeletesFine) {
  auto read = read_record(ids);
  ASSERT_TRUE(read) << read.error();
  EXPECT_FALSE(*read);
  EXPECT_TRUE(delete_record(ids));
}

TEST_F(RecordStore, WrittenRecordReadsBackAndOthersSeeIt) {
  ASSERT_TRUE(vault_write(ids, shared_record_to_json(record)));
  auto read = read_record(ids);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, record);
  EXPECT_EQ(lookup_with_secret_tool(), shared_record_to_json(record));
}

TEST_F(RecordStore, WriteReplacesTheEarlierRecord) {
  ASSERT_TRUE(vault_write(ids, shared_record_to_json(record)));
  SharedRecord newer{1, "user-8", "another-refresh-token", 5};
  ASSERT_TRUE(vault_write(ids, shared_record_to_json(newer)));
  EXPECT_EQ(*read_record(ids), newer);
}

TEST_F(RecordStore, ReadsEntryStoredByAnotherProgram) {
  ChildProcess tool({"secret-tool", "store", "--label=other shell", "service", "ir.tovik.desktop.signin", "username",
                     "shared"},
                    {true, false, {}});
  tool.write_line(R"([1,"from-elsewhere","abcdefghijklmnopq"])");
  tool.close_stdin();
  ASSERT_EQ(tool.wait(10s), 0);
  auto read = read_record(ids);
  ASSERT_TRUE(read) << read.error();
  ASSERT_TRUE(*read);
  EXPECT_EQ((*read)->user_id, "from-elsewhere");
  EXPECT_EQ((*read)->updated_at, 0);
}

TEST_F(RecordStore, MalformedEntriesReadAsNoRecordAndStayUntilDeleted) {
  const std::string entries[] = {
      "not json",
      R"({"v":2,"user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":1,"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":"1","user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"({"v":1.0,"user_id":"u","refresh_token":"abcdefghijklmnop"})",
      R"([1,"u","abcdefghijklmnop",0,0])",
      R"({"v":1,"user_id":"u.x","refresh_token":"abcdefghijklmnop"})",
      R"({"v":1,"user_id":"u","refresh_token":"short"})",
      "",
      "null",
      std::string(100000, '['),
  };
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry.substr(0, 60));
    ASSERT_TRUE(vault_write(ids, entry));
    auto read = read_record(ids);
    ASSERT_TRUE(read) << read.error();
    EXPECT_FALSE(*read);
    EXPECT_EQ(lookup_with_secret_tool(), entry);
    EXPECT_TRUE(delete_record(ids));
    EXPECT_FALSE(*read_record(ids));
  }
}

}  // namespace
}  // namespace shared_signin
