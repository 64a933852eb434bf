#include <gtest/gtest.h>

#include <map>
#include <string>

#include "main/display_name.h"

namespace {

TEST(UserInterfaceLocale, TakesTheFirstSetVariableInGlibOrder) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string locale;
  };
  const Case cases[] = {
      {{}, "C"},
      {{{"LANG", "fa_IR.UTF-8"}}, "fa_IR.UTF-8"},
      {{{"LANG", "fa_IR.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "en_US.UTF-8"},
      {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "fa_IR"}}, "fa_IR"},
      {{{"LC_ALL", "en_GB"}, {"LANGUAGE", "fa:en"}}, "fa"},
      {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "fa_AF"}}, "fa_AF"},
      {{{"LANGUAGE", ":de"}, {"LANG", "fa_IR"}}, "fa_IR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const auto lookup = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(user_interface_locale(lookup), c.locale);
  }
}

TEST(DisplayName, IsPersianOnlyForThePersianPrimaryLanguage) {
  struct Case {
    std::string locale;
    std::string name;
  };
  const Case cases[] = {
      {"fa", "سانوو"},
      {"fa_IR", "سانوو"},
      {"fa_IR.UTF-8", "سانوو"},
      {"fa_AF.UTF-8@latin", "سانوو"},
      {"fa-IR", "سانوو"},
      {"en_US.UTF-8", "Sanevo"},
      {"prs_AF", "Sanevo"},  // Dari has a language code of its own
      {"far", "Sanevo"},
      {"ar_SA", "Sanevo"},
      {"C", "Sanevo"},
      {"POSIX", "Sanevo"},
      {"C.UTF-8", "Sanevo"},
      {"", "Sanevo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(display_name_for_locale(c.locale), c.name);
  }
}

}  // namespace
