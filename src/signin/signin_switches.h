#pragma once

#include <optional>
#include <string>
#include <vector>

// The one-shot switches "--tovik-signin-state" and "--tovik-signout", anywhere in
// `args` (exact matches only; the state switch wins when both are given). When one is
// present, runs its action, prints its one line and returns the exit code (0, or 2 for
// a failed sign-out): program start then exits with it at once. None when neither is
// present. Runs before anything else of the program; ignores TOVIK_SHARED_SIGNIN.
std::optional<int> run_signin_switches(const std::vector<std::string>& args);
