#pragma once

#include <string>
#include <string_view>

#include "framework/window.h"

// The web error status of a navigation that a newer one replaced, that was stopped, or
// that ended without a document of its own (a download, an answer without content).
inline constexpr int kWebErrorStatusOperationCanceled = 14;

// "کدِ خطا · error " and the status in decimal.
std::string offline_status_text(int web_error_status);

// The offline page: right to left, Persian first, naming the product, showing the
// status and retrying `start_address` every 10 s and on its button.
std::string offline_page_html(std::string_view display_name, std::string_view start_address,
                              int web_error_status);

// Hooks the offline page into the main window's web view: its built-in error page goes
// off, and every failed top-level load that was not cancelled shows the offline page.
// User-interface thread only. The handler keeps its own copies of both texts and lives
// as long as the web view.
void install_offline_hook(framework::PlatformWebView& view, std::string display_name,
                          std::string start_address);
