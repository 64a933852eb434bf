#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "main/invoke_handler.h"

namespace {

TEST(FindCommand, MatchesNamesExactly) {
  struct Case {
    std::string name;
    bool found;
  };
  const Case cases[] = {
      {"tts_available", true},
      {"tts_speak", true},
      {"tts_stop", true},
      {"tts_stop ", false},
      {"TTS_STOP", false},
      {"tts_", false},
      {"tovik_app_ready", true},
      {"tovik_gate_open", true},
      {"tovik_gate_show", true},
      {"tovik_update_begin", true},
      {"tovik_update_chunk", true},
      {"tovik_update_install", true},
      {"tovik_update", false},
      {"tovik_gate_show ", false},
      {" tovik_gate_show", false},
      {"TOVIK_GATE_SHOW", false},
      {"tovik_gate", false},  // the first ten characters of tovik_gate_open
      {"tovik_gate_o", false},
      {"tovik_gate_opem", false},
      {"peyla_devtools", false},
      {"peyla_private_window", false},
      {"peyla_set_options", false},
      {"", false},
      {std::string("tovik_app_ready\0", 16), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandEntry* entry = find_command(c.name);
    ASSERT_EQ(entry != nullptr, c.found);
    if (entry) {
      EXPECT_EQ(entry->name, c.name);
    }
  }
}

TEST(FindCommand, GateCommandsShareOneBehaviour) {
  const CommandEntry* open = find_command("tovik_gate_open");
  const CommandEntry* show = find_command("tovik_gate_show");
  ASSERT_NE(open, nullptr);
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(open->run, show->run);
}

// Commands that wait on the network, the device lock or another window's work are tasks;
// everything else runs inline on the user-interface thread.
TEST(FindCommand, RunsOnlyTheWaitingCommandsAsTasks) {
  const std::pair<std::string, CommandRuns> cases[] = {
      {"tts_available", CommandRuns::kInline},        {"tts_speak", CommandRuns::kInline},
      {"tts_stop", CommandRuns::kInline},             {"tovik_app_ready", CommandRuns::kInline},
      {"tovik_gate_open", CommandRuns::kInline},      {"tovik_gate_show", CommandRuns::kInline},
      {"tovik_update_begin", CommandRuns::kInline},   {"tovik_update_chunk", CommandRuns::kInline},
      {"tovik_update_install", CommandRuns::kInline}, {"tovik_open_app_window", CommandRuns::kInline},
      {"tovik_window_ctl", CommandRuns::kTask},       {"tovik_open_window", CommandRuns::kTask},
      {"tovik_signin_state", CommandRuns::kInline},   {"tovik_signin_mint", CommandRuns::kTask},
      {"tovik_signin_share", CommandRuns::kTask},     {"tovik_signin_forget", CommandRuns::kTask},
      {"tovik_signin_forget_here", CommandRuns::kTask},
  };
  for (const auto& [name, runs] : cases) {
    SCOPED_TRACE(name);
    const CommandEntry* entry = find_command(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->runs, runs);
  }
}

}  // namespace
