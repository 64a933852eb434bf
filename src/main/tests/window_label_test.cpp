#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "main/window_label.h"

namespace {

TEST(FurtherWindowLabel, KeepsSafeCharactersUpToFortyEight) {
  struct Case {
    std::optional<std::string> requested;
    std::string label;
  };
  const Case cases[] = {
      {"ab/c!\xc3\xa9-1_2", "abc-1_2"},
      {std::string(60, 'x'), std::string(48, 'x')},
      {"!@#$%^&*()", "tovik-game"},
      {"", "tovik-game"},
      {std::nullopt, "tovik-game"},
      {"main", "main"},
      {"tovik-battle-7", "tovik-battle-7"},
      {std::string(48, '!') + "ok", "ok"},  // dropped characters do not count towards the limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested.value_or("<absent>"));
    EXPECT_EQ(further_window_label(c.requested ? std::optional<std::string_view>(*c.requested) : std::nullopt),
              c.label);
  }
}

}  // namespace
