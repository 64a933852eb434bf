#pragma once

#include <string>
#include <string_view>

// The address the main window opens. With the shared sign-in on, it records the current
// sign-out stamp as already acted on, then under the device lock renews the shared
// record and mints a ticket, and returns the platform's hand-off address that carries
// the ticket and the start address's path. Any failure gives `start_address` back.
// Writes exactly one "[tovik-signin] start: ..." line. User-interface thread, before
// the main window exists; blocks it for the lock and two HTTP calls at most.
std::string start_handoff(std::string_view start_address);
