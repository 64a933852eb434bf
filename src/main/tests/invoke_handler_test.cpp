#include <gtest/gtest.h>

#include <string>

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

TEST(FindCommand, GateCommandsShareOneBehaviourAndRunInline) {
  const CommandEntry* open = find_command("tovik_gate_open");
  const CommandEntry* show = find_command("tovik_gate_show");
  ASSERT_NE(open, nullptr);
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(open->run, show->run);
  for (const auto* entry : {open, show, find_command("tovik_app_ready"), find_command("tts_speak")}) {
    EXPECT_EQ(entry->runs, CommandRuns::kInline);
  }
}

}  // namespace
