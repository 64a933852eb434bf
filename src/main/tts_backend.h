#pragma once

#include <expected>
#include <string>
#include <vector>

// The speech tool's program name, found on PATH.
inline constexpr char kTtsProgram[] = "spd-say";

// True when `which spd-say` starts and ends with exit code 0. Runs `which` anew at
// every call and waits for it.
bool tts_backend_present();

// Runs the tool with "-C" and waits for it, so that speech in progress stops; the
// outcome is of no interest.
void tts_cancel_speech();

// Starts the tool with `args` and lets it go. Failure is the system error's display text.
std::expected<void, std::string> tts_start_speech(const std::vector<std::string>& args);
