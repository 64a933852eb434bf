#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "main/update_folder.h"

namespace {

// Points the system temporary folder at a scratch folder for one test.
class UpdateFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "update-folder-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    if (const char* old = std::getenv("TMPDIR")) saved_ = old;
    ::setenv("TMPDIR", scratch_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("TMPDIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    std::filesystem::remove_all(scratch_);
  }
  std::filesystem::path scratch_;
  std::optional<std::string> saved_;
};

TEST_F(UpdateFolderTest, CreatesAPrivateFolderOnceAndFindsItAgain) {
  const auto first = ensure_update_folder();
  ASSERT_TRUE(first.has_value()) << first.error();
  EXPECT_EQ(*first, scratch_ / "tovik-update");
  struct stat info {};
  ASSERT_EQ(::stat(first->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const auto second = ensure_update_folder();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(*second, *first);
}

TEST_F(UpdateFolderTest, CreatesAMissingTemporaryFolderWithItsParents) {
  const std::filesystem::path missing = scratch_ / "not" / "yet";
  ::setenv("TMPDIR", missing.c_str(), 1);
  const auto folder = ensure_update_folder();
  ASSERT_TRUE(folder.has_value()) << folder.error();
  EXPECT_EQ(*folder, missing / "tovik-update");
  EXPECT_TRUE(std::filesystem::is_directory(*folder));
}

TEST_F(UpdateFolderTest, RefusesAPlantedSymbolicLink) {
  std::filesystem::create_directory(scratch_ / "elsewhere");
  std::filesystem::create_directory_symlink(scratch_ / "elsewhere", scratch_ / "tovik-update");
  const auto folder = ensure_update_folder();
  ASSERT_FALSE(folder.has_value());
  EXPECT_NE(folder.error().find("(os error 40)"), std::string::npos) << folder.error();
}

TEST_F(UpdateFolderTest, RefusesAFolderOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
  const std::filesystem::path folder = scratch_ / "tovik-update";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  const auto refused = ensure_update_folder();
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find("(os error 1)"), std::string::npos) << refused.error();
}

TEST_F(UpdateFolderTest, RefusesAFileInTheFoldersPlace) {
  std::filesystem::create_directories(scratch_);
  { std::FILE* f = std::fopen((scratch_ / "tovik-update").c_str(), "w"); std::fclose(f); }
  const auto folder = ensure_update_folder();
  ASSERT_FALSE(folder.has_value());
  EXPECT_NE(folder.error().find("(os error 20)"), std::string::npos) << folder.error();
}

}  // namespace
