#pragma once

#include <string_view>

#include "framework/window.h"

// True for the web view labelled "main" whose address is "https" on the panel's host.
bool is_own_page_address(std::string_view webview_label, std::string_view current_address);

// `is_own_page_address` with the web view's label and current address; false when the
// address cannot be read.
bool is_own_page(const framework::WebView& webview);
