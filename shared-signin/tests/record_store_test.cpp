// Runs against a private gnome-keyring Secret Service (isolated.sh --keyring).
#include <gtest/gtest.h>

#include <thread>

#include "child_process.h"
#include "keyring_tools.h"
#include "shared_signin/record_store.h"

namespace shared_signin {
namespace {

using namespace std::chrono_literals;
using signin_test::ChildProcess;
using signin_test::secrets_found_by_secret_tool;
using signin_test::store_with_secret_tool;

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
  store_with_secret_tool(R"([1,"from-elsewhere","abcdefghijklmnopq"])");
  auto read = read_record(ids);
  ASSERT_TRUE(read) << read.error();
  ASSERT_TRUE(*read);
  EXPECT_EQ((*read)->user_id, "from-elsewhere");
  EXPECT_EQ((*read)->updated_at, 0);
}

// Another program's item carries a schema name of its own besides the two attributes;
// it is still the one item that every write rewrites and the delete removes.
TEST_F(RecordStore, OneItemForEveryProgram) {
  store_with_secret_tool(R"([1,"from-elsewhere","abcdefghijklmnopq"])");
  ASSERT_TRUE(vault_write(ids, shared_record_to_json(record)));
  EXPECT_EQ(secrets_found_by_secret_tool(), std::vector<std::string>{shared_record_to_json(record)});
  SharedRecord newer{1, "user-8", "another-refresh-token", 5};
  ASSERT_TRUE(vault_write(ids, shared_record_to_json(newer)));
  EXPECT_EQ(secrets_found_by_secret_tool(), std::vector<std::string>{shared_record_to_json(newer)});
  EXPECT_EQ(*read_record(ids), newer);
  ASSERT_TRUE(delete_record(ids));
  EXPECT_TRUE(secrets_found_by_secret_tool().empty());
}

// Two items left over from earlier versions, each with a schema name of its own, in
// either order: the most recently modified one is read, and the next write leaves
// exactly one; a delete removes both.
TEST_F(RecordStore, DuplicatesReadAsTheNewestAndTheNextWriteLeavesOne) {
  const SharedRecord older{1, "user-old", "older-refresh-token", 1};
  const SharedRecord newer{1, "user-new", "newer-refresh-token", 2};
  const std::string schema_names[] = {"ir.tovik.desktop.signin", "ir.tovik.desktop.other-shell"};
  for (int newer_schema : {0, 1}) {
    for (bool then_delete : {false, true}) {
      SCOPED_TRACE(testing::Message() << "newer under " << schema_names[newer_schema] << ", then delete: " << then_delete);
      ASSERT_TRUE(delete_record(ids));
      signin_test::store_with_schema_name(shared_record_to_json(older), schema_names[1 - newer_schema]);
      // The store keeps modification times in whole seconds.
      std::this_thread::sleep_for(1100ms);
      signin_test::store_with_schema_name(shared_record_to_json(newer), schema_names[newer_schema]);
      ASSERT_EQ(secrets_found_by_secret_tool().size(), 2u);
      EXPECT_EQ(*read_record(ids), newer);
      if (then_delete) {
        ASSERT_TRUE(delete_record(ids));
        EXPECT_TRUE(secrets_found_by_secret_tool().empty());
      } else {
        ASSERT_TRUE(vault_write(ids, shared_record_to_json(record)));
        EXPECT_EQ(secrets_found_by_secret_tool(), std::vector<std::string>{shared_record_to_json(record)});
        EXPECT_EQ(*read_record(ids), record);
      }
    }
  }
}

// The secret is read with its length: what follows a NUL is part of the text, and a
// byte-order mark before the value is not skipped.
TEST_F(RecordStore, TextThatOnlyLooksLikeARecordReadsAsNoRecord) {
  const std::string valid = shared_record_to_json(record);
  for (const std::string& text : {"\xEF\xBB\xBF" + valid, valid + std::string(1, '\0') + "x"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    store_with_secret_tool(text);
    auto read = read_record(ids);
    ASSERT_TRUE(read) << read.error();
    EXPECT_FALSE(*read);
    ASSERT_TRUE(delete_record(ids));
  }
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
      R"([1,"u","abcdefghijklmnop"])" + std::string(1, '\0') + "x",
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
