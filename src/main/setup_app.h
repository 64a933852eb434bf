#pragma once

#include <expected>
#include <string>

#include "framework/app.h"

// What program start hands the setup step: owned copies, fixed for the process.
struct SetupValues {
  std::string display_name;
  std::string start_address;
};

// The setup step: runs once on the user-interface thread when the event loop is ready,
// before any other event. Registers the update slot, lets the shared sign-in choose the
// main window's address, reads the boot language and opens the main window with its hooks.
std::expected<void, std::string> setup_app(framework::App& app, const SetupValues& values);
