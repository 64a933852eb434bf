#include "main/tts_backend.h"

#include "base/process.h"

namespace {

using base::ProcessOptions;
using base::StreamMode;

// Standard input inherited; output and errors to the null device.
constexpr ProcessOptions kQuiet{.stdin_mode = StreamMode::kInherit, .stdout_mode = StreamMode::kNull,
                                .stderr_mode = StreamMode::kNull};
constexpr ProcessOptions kInheritAll{.stdin_mode = StreamMode::kInherit, .stdout_mode = StreamMode::kInherit,
                                     .stderr_mode = StreamMode::kInherit};

}  // namespace

bool tts_backend_present() {
  const auto probe = base::run_and_wait("which", {kTtsProgram}, kQuiet);
  return probe && probe->exit_status == 0;
}

void tts_cancel_speech() { (void)base::run_and_wait(kTtsProgram, {"-C"}, kInheritAll); }

std::expected<void, std::string> tts_start_speech(const std::vector<std::string>& args) {
  return base::spawn_detached(kTtsProgram, args, kQuiet);
}
