#include "main/invoke_handler.h"

#include <algorithm>
#include <array>
#include <utility>

#include "framework/app.h"
#include "main/readiness_commands.h"
#include "main/speech_commands.h"
#include "main/update_commands.h"
#include "main/window_commands.h"
#include "signin/signin_page_commands.h"

namespace {

constexpr std::array kCommands{
    CommandEntry{"tts_available", CommandRuns::kInline, tts_available},
    CommandEntry{"tts_speak", CommandRuns::kInline, tts_speak},
    CommandEntry{"tts_stop", CommandRuns::kInline, tts_stop},
    CommandEntry{"tovik_app_ready", CommandRuns::kInline, tovik_app_ready},
    CommandEntry{"tovik_gate_open", CommandRuns::kInline, tovik_gate_open},
    CommandEntry{"tovik_gate_show", CommandRuns::kInline, tovik_gate_open},
    CommandEntry{"tovik_update_begin", CommandRuns::kInline, tovik_update_begin},
    CommandEntry{"tovik_update_chunk", CommandRuns::kInline, tovik_update_chunk},
    CommandEntry{"tovik_update_install", CommandRuns::kInline, tovik_update_install},
    CommandEntry{"tovik_open_app_window", CommandRuns::kInline, tovik_open_app_window},
    CommandEntry{"tovik_window_ctl", CommandRuns::kTask, tovik_window_ctl},
    CommandEntry{"tovik_open_window", CommandRuns::kTask, tovik_open_window},
    CommandEntry{"tovik_signin_state", CommandRuns::kInline, tovik_signin_state},
    CommandEntry{"tovik_signin_mint", CommandRuns::kTask, tovik_signin_mint},
    CommandEntry{"tovik_signin_share", CommandRuns::kTask, tovik_signin_share},
    CommandEntry{"tovik_signin_forget", CommandRuns::kTask, tovik_signin_forget},
    CommandEntry{"tovik_signin_forget_here", CommandRuns::kTask, tovik_signin_forget_here},
};

}  // namespace

const CommandEntry* find_command(std::string_view name) {
  const auto found = std::ranges::find(kCommands, name, &CommandEntry::name);
  return found == kCommands.end() ? nullptr : &*found;
}

bool invoke_handler(framework::Invocation& call) {
  const CommandEntry* command = find_command(call.command());
  if (command == nullptr) return false;
  if (command->runs == CommandRuns::kInline) {
    command->run(call);
    return true;
  }
  // The task owns the call; nobody waits for it or cancels it.
  const framework::App app = call.app();
  app.runtime().spawn([owned = std::move(call), run = command->run]() mutable { run(owned); });
  return true;
}
