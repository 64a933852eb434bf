#pragma once

#include <string_view>

#include "framework/invocation.h"

// Where a command runs: inside the dispatcher on the user-interface thread, or as a
// task on the asynchronous runtime.
enum class CommandRuns { kInline, kTask };

struct CommandEntry {
  std::string_view name;
  CommandRuns runs;
  void (*run)(framework::Invocation& call);  // settles the call exactly once
};

// The command of exactly this name (byte for byte, case-sensitive), or nullptr.
const CommandEntry* find_command(std::string_view name);

// The shell's command dispatcher. True when a command took the call over; false when
// no command has its name (the framework then answers "Command {} not found").
bool invoke_handler(framework::Invocation& call);
