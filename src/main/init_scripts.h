#pragma once

#include <string>
#include <string_view>

// The page script of the shell's windows (speech bridge and scope guard), with the
// platform's domain of this build filled in.
const std::string& page_script();

// The main window's initialization script: __TK_PANEL_URL (the start address, also
// when the window first opens the sign-in hand-off address) and __TK_BOOT_LANG, then
// the page script.
std::string main_window_init_script(std::string_view start_address, std::string_view boot_language);

// The initialization script of a window of `tovik_open_window`: __TK_PANEL_URL holding
// `panel_url` (the panel address as the URL parser writes it out), then the page script.
std::string further_window_init_script(std::string_view panel_url);
