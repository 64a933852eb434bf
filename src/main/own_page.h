#pragma once

#include <string_view>

#include "framework/access_table.h"
#include "framework/invocation.h"

// True for a call made by a page that is "https" on the panel's host, in the web view
// labelled "main" whose current address is "https" on the panel's host too. The caller
// counts: the current address alone names the page being loaded as soon as a navigation's
// redirect is pending, while the page that called is still shown.
bool is_own_page_call(std::string_view webview_label, const framework::Caller& caller,
                      std::string_view current_address);

// `is_own_page_call` with the call's caller and its web view's label and current address;
// false when the address cannot be read.
bool is_own_page(const framework::Invocation& call);
