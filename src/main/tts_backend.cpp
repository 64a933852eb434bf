#include "main/tts_backend.h"

#include "base/process.h"

using base::ProcessOptions;
using base::StreamMode;

bool tts_backend_present() {
  const auto probe = base::run_and_wait(
      "which", {kTtsProgram},
      ProcessOptions{.stdin_mode = StreamMode::kInherit, .stdout_mode = StreamMode::kNull,
                     .stderr_mode = StreamMode::kNull});
  return probe && probe->exit_status == 0;
}

void tts_cancel_speech() {
  (void)base::run_and_wait(
      kTtsProgram, {"-C"},
      ProcessOptions{.stdin_mode = StreamMode::kInherit, .stdout_mode = StreamMode::kInherit,
                     .stderr_mode = StreamMode::kInherit});
}

std::expected<void, std::string> tts_start_speech(const std::vector<std::string>& args) {
  return base::spawn_detached(
      kTtsProgram, args,
      ProcessOptions{.stdin_mode = StreamMode::kInherit, .stdout_mode = StreamMode::kNull,
                     .stderr_mode = StreamMode::kNull});
}
