/*
 * Opens libcurl at run time and gives the whole process one table of its functions. The first call
 * to curl_library loads the library, fills the table and runs the global set-up; later calls
 * return the same table. A missing library or function ends the process, so callers never see a
 * partly filled table.
 */
#include "net/curl_library.h"

#include <cstdio>
#include <cstdlib>

#include "net/entry_point.h"

namespace shared_signin {
namespace {

[[noreturn]] void cannot_load(const char* what) {
  std::fprintf(stderr, "shared sign-in: cannot load the HTTP client library: %s\n", what);
  std::abort();
}

template <class Function>
void resolve(void* library, const char* name, Function& entry) {
  if (!find_entry_point(library, name, entry)) cannot_load(name);
}

CurlLibrary load() {
  // The soname of libcurl's stable ABI, which the headers describe.
  void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) cannot_load(::dlerror());
  CurlLibrary curl{};
  resolve(library, "curl_global_init", curl.global_init);
  resolve(library, "curl_easy_init", curl.easy_init);
  resolve(library, "curl_easy_setopt", curl.easy_setopt);
  resolve(library, "curl_easy_getinfo", curl.easy_getinfo);
  resolve(library, "curl_easy_perform", curl.easy_perform);
  resolve(library, "curl_easy_reset", curl.easy_reset);
  resolve(library, "curl_easy_cleanup", curl.easy_cleanup);
  resolve(library, "curl_slist_append", curl.slist_append);
  resolve(library, "curl_slist_free_all", curl.slist_free_all);
  resolve(library, "curl_version_info", curl.version_info);
  // Has to run before any handle is made, so it is done before the table is handed out.
  curl.global_init(CURL_GLOBAL_DEFAULT);
  return curl;
}

}  // namespace

const CurlLibrary& curl_library() {
  // Never unloaded: the process-wide CA store and the TLS library's state live on.
  static const CurlLibrary loaded = load();
  return loaded;
}

}  // namespace shared_signin
