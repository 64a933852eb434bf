#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "main/boot_language.h"

namespace {

TEST(BootLanguageFromRegOutput, ReadsTheLastWordAsALanguageIdentifier) {
  struct Case {
    std::string output;
    std::optional<std::string> language;  // nothing: try the next key
  };
  const std::string head = "\r\nHKEY_CURRENT_USER\\Software\\tovik\\Tovik-sanevo\r\n    Installer Language    REG_SZ    ";
  const Case cases[] = {
      {head + "1065\r\n\r\n", "fa"},
      {head + "1033", "en"},
      {head + "2057", "en"},
      {head + "1025", "ar"},
      {head + "3073", "ar"},
      {head + "+1065", "fa"},
      {head + "1031", ""},
      {head + "0x429", std::nullopt},
      {head + "-1065", std::nullopt},
      {head + "+", std::nullopt},
      {head + "4294967295", ""},
      {head + "4294967296", std::nullopt},
      {head + "99999999999999999999", std::nullopt},
      {head + "1065x", std::nullopt},
      {"", std::nullopt},
      {" \t\r\n ", std::nullopt},
      {"1065\xe2\x80\x83", "fa"},           // U+2003 EM SPACE is white space too
      {"1065\xff", std::nullopt},           // the invalid byte becomes U+FFFD, no number
      {"\xff 1065", "fa"},
      {"1065\xc2\xa0", "fa"},               // U+00A0 NO-BREAK SPACE
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(boot_language_from_reg_output(c.output), c.language);
  }
}

TEST(InstallerLanguageKeys, PublisherFirstThenTheIdentifiersSecondPart) {
  struct Case {
    std::optional<std::string> publisher;
    std::string identifier;
    std::optional<std::string> product;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {std::nullopt, "io.tovik.desktop.sanevo", "Tovik-sanevo", {"HKCU\\Software\\tovik\\Tovik-sanevo"}},
      {"Acme", "io.tovik.desktop.sanevo", "Tovik-sanevo",
       {"HKCU\\Software\\Acme\\Tovik-sanevo", "HKCU\\Software\\tovik\\Tovik-sanevo"}},
      {std::nullopt, "io.tovik", "P", {"HKCU\\Software\\tovik\\P"}},
      {std::nullopt, "nodots", "P", {}},
      {std::nullopt, "io.tovik.desktop", std::nullopt, {"HKCU\\Software\\tovik\\"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    framework::AppConfig config;
    config.publisher = c.publisher;
    config.identifier = c.identifier;
    config.product_name = c.product;
    EXPECT_EQ(installer_language_keys(config), c.keys);
  }
}

// A fake `reg` that answers per key and records what it was asked.
struct FakeReg {
  std::vector<std::optional<std::string>> answers;
  std::vector<std::vector<std::string>> calls;
  RegRunner runner() {
    return [this](const std::vector<std::string>& args) -> std::optional<std::string> {
      calls.push_back(args);
      return calls.size() <= answers.size() ? answers[calls.size() - 1] : std::nullopt;
    };
  }
};

framework::AppConfig config_with_publisher() {
  framework::AppConfig config;
  config.publisher = "Acme";
  config.identifier = "io.tovik.desktop.sanevo";
  config.product_name = "Tovik-sanevo";
  return config;
}

TEST(ReadBootLanguage, QueriesEachKeyForTheInstallerLanguageValue) {
  FakeReg reg{.answers = {std::nullopt, "Installer Language REG_SZ 1065"}, .calls = {}};
  EXPECT_EQ(read_boot_language(config_with_publisher(), reg.runner()), "fa");
  const std::vector<std::vector<std::string>> expected = {
      {"query", "HKCU\\Software\\Acme\\Tovik-sanevo", "/v", "Installer Language"},
      {"query", "HKCU\\Software\\tovik\\Tovik-sanevo", "/v", "Installer Language"},
  };
  EXPECT_EQ(reg.calls, expected);
}

TEST(ReadBootLanguage, StopsAtTheFirstNumberEvenWhenItIsNoKnownLanguage) {
  FakeReg reg{.answers = {"Installer Language REG_SZ 1031", "Installer Language REG_SZ 1065"}, .calls = {}};
  EXPECT_EQ(read_boot_language(config_with_publisher(), reg.runner()), "");
  EXPECT_EQ(reg.calls.size(), 1u);
}

TEST(ReadBootLanguage, IsEmptyWhenNoKeyAnswersWithANumber) {
  FakeReg reg{.answers = {"", "Installer Language REG_DWORD 0x429"}, .calls = {}};
  EXPECT_EQ(read_boot_language(config_with_publisher(), reg.runner()), "");
  EXPECT_EQ(reg.calls.size(), 2u);
}

}  // namespace
