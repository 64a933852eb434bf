#include <gtest/gtest.h>

#include <string>

#include "main/installer_name.h"
#include "main/update_chunk_decoder.h"
#include "main/update_progress.h"

namespace {

TEST(InstallerName, CleansToTheLastPathElementOfSafeCharacters) {
  struct Case {
    std::string filename;
    std::optional<std::string> cleaned;
  };
  const Case cases[] = {
      {"C:\\Users\\x\\Downloads\\Setup 1.2.EXE", "Setup1.2.EXE"},
      {"../../tools/x.exe", "x.exe"},
      {"..app.deb..", "app.deb"},
      {"x.AppImage", "x.AppImage"},
      {"...", std::nullopt},
      {"/", std::nullopt},
      {"dir/", std::nullopt},
      {"", std::nullopt},
      {"\xc3\xa9 \xc3\xbc.exe", "exe"},  // non-ASCII letters and blanks drop, then the dots trim
      {std::string(124, 'a') + ".exe", std::string(124, 'a') + ".exe"},
      {std::string(125, 'a') + ".exe", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filename);
    EXPECT_EQ(clean_installer_name(c.filename), c.cleaned);
  }
}

TEST(InstallerName, AcceptsOnlyKnownKindsInAnyCase) {
  EXPECT_TRUE(is_supported_installer_kind("Setup1.2.EXE"));
  EXPECT_TRUE(is_supported_installer_kind("a.msi"));
  EXPECT_TRUE(is_supported_installer_kind("x.AppImage"));
  EXPECT_TRUE(is_supported_installer_kind("app.deb"));
  EXPECT_FALSE(is_supported_installer_kind("update.zip"));
  EXPECT_FALSE(is_supported_installer_kind("exe"));
}

TEST(InstallerName, ChoosesHowToStartByKind) {
  EXPECT_EQ(installer_launch_for("Setup.EXE"), InstallerLaunch::kCmdStart);
  EXPECT_EQ(installer_launch_for("a.msi"), InstallerLaunch::kCmdStart);
  EXPECT_EQ(installer_launch_for("x.AppImage"), InstallerLaunch::kRunItself);
  EXPECT_EQ(installer_launch_for("app.deb"), InstallerLaunch::kXdgOpen);
}

TEST(UpdateChunkDecoder, DecodesByTheChunkRules) {
  struct Case {
    std::string data;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"QUJD", "ABC"},       {"QUI=", "AB"},  {"QUI", "AB"},         {"QQ", "A"},
      {"Q", ""},             {"", ""},        {" \t\r\n", ""},       {"QU JD\r\n", "ABC"},
      {"QUJD=!!", "ABC"},    {"QU-D", std::nullopt},               {"QU_D", std::nullopt},
      {"QU\vJD", std::nullopt}, {"QUJ\xc3\xa9", std::nullopt},      {"/w==", "\xff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const auto decoded = decode_update_chunk(c.data);
    ASSERT_EQ(decoded.has_value(), c.bytes.has_value());
    if (decoded) {
      EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.bytes);
    }
  }
}

TEST(UpdateProgress, PercentRoundsAndCaps) {
  EXPECT_EQ(update_percent(5, 0), -1);
  EXPECT_EQ(update_percent(1, 3), 33);
  EXPECT_EQ(update_percent(2, 3), 67);
  EXPECT_EQ(update_percent(1, 200), 1);  // 0.5 rounds away from zero
  EXPECT_EQ(update_percent(4, 3), 100);
  EXPECT_EQ(update_percent(UINT64_MAX, 1), 100);
}

TEST(UpdateProgress, PayloadIsCompactInMemberOrder) {
  EXPECT_EQ(update_progress_payload(1536, 4096, 38), R"({"received":1536,"total":4096,"percent":38})");
  EXPECT_EQ(update_progress_payload(7, 0, -1), R"({"received":7,"total":0,"percent":-1})");
}

}  // namespace
