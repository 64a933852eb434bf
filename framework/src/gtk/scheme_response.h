#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Serves `scheme` through `handler` on `context`, as a secure scheme that pages may fetch
// across origins; returns the security manager for further settings.
WebKitSecurityManager* register_secure_scheme(WebKitWebContext* context, std::string_view scheme,
                                              WebKitURISchemeRequestCallback handler, gpointer data);

// Finishes a custom-scheme request with a status, a content type, a body and extra headers.
void finish_scheme_request(WebKitURISchemeRequest* request, int status, const char* mime, std::string body,
                           const HeaderList& headers);

}  // namespace framework
