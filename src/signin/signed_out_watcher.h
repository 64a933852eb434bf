#pragma once

#include <string>

#include "framework/window.h"

// Notices a sign-out made by any shell of the platform (a newer stamp in the sign-in
// folder) and drops this window's web sign-in: clears its browsing data and shows
// `address`. True while the window's web view still answers. Any thread.
bool check_signed_out_elsewhere(const framework::Window& window, const std::string& address);

// Checks whenever the main window gains focus, and every 1.5 s on a thread of its own
// that ends once the window's web view is gone. The setup step installs it when the
// shared sign-in is on. User-interface thread.
void install_signed_out_hooks(const framework::Window& main_window, const std::string& start_address);
