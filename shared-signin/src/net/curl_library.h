#pragma once

#include <curl/curl.h>

namespace shared_signin {

// The libcurl entry points the client uses, resolved from the system's libcurl when the
// first client is built rather than linked: a launch that makes no call (no record in
// the store) then never loads libcurl and the libraries that only it needs, which would
// cost every start some milliseconds before main.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_reset) easy_reset;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_version_info) version_info;
};

// Loaded once for the process, with curl_global_init done; a libcurl that cannot be
// loaded ends the process with a message, as a client that cannot be built does.
const CurlLibrary& curl_library();

}  // namespace shared_signin
