#pragma once

#include "base/url.h"

// True for an "https" address with a host equal to the panel address's host, as the
// parser writes both out. Port, user information, path, query and fragment do not count.
bool is_on_panel_host(const base::Url& address, const base::Url& panel);
