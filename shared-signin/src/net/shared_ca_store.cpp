#include "net/shared_ca_store.h"

#include <mutex>
#include <string_view>

#include "net/curl_library.h"
#include "net/tls_library.h"

namespace shared_signin {
namespace {

bool curl_uses_openssl() {
  const curl_version_info_data* info = curl_library().version_info(CURLVERSION_NOW);
  return info != nullptr && info->ssl_version != nullptr && std::string_view(info->ssl_version).starts_with("OpenSSL/");
}

// The store libcurl would build for a connection: its built-in bundle and folder, with
// the flags it sets by default. Kept for the life of the process.
X509_STORE* load_store(CURL* curl, const TlsLibrary& tls) {
  char* bundle = nullptr;
  char* folder = nullptr;
  curl_library().easy_getinfo(curl, CURLINFO_CAINFO, &bundle);
  curl_library().easy_getinfo(curl, CURLINFO_CAPATH, &folder);
  if (bundle == nullptr && folder == nullptr) return nullptr;
  X509_STORE* store = tls.store_new();
  if (store == nullptr) return nullptr;
  bool loaded = (bundle == nullptr || tls.store_load_file(store, bundle) == 1) &&
                (folder == nullptr || tls.store_load_path(store, folder) == 1);
  if (!loaded) {
    tls.store_free(store);
    return nullptr;
  }
  tls.store_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_TRUSTED_FIRST);
  return store;
}

// Loaded at the first connection; a failed load is tried again at the next one.
X509_STORE* process_store(CURL* curl, const TlsLibrary& tls) {
  static std::mutex mutex;
  static X509_STORE* store = nullptr;
  std::lock_guard<std::mutex> guard(mutex);
  if (store == nullptr) store = load_store(curl, tls);
  return store;
}

// Installed only once the TLS library has been found.
CURLcode install_store(CURL* curl, void* ssl_context, void*) {
  const TlsLibrary& tls = *tls_library();
  X509_STORE* shared = process_store(curl, tls);
  // Without a store libcurl would have failed to load the bundle in just this way.
  if (shared == nullptr || tls.store_up_ref(shared) != 1) return CURLE_SSL_CACERT_BADFILE;
  tls.context_set_cert_store(static_cast<SSL_CTX*>(ssl_context), shared);
  return CURLE_OK;
}

}  // namespace

bool share_ca_store(void* curl_handle) {
  auto* curl = static_cast<CURL*>(curl_handle);
  if (!curl_uses_openssl() || tls_library() == nullptr) return false;
  return curl_library().easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, install_store) == CURLE_OK &&
         curl_library().easy_setopt(curl, CURLOPT_CAINFO, static_cast<char*>(nullptr)) == CURLE_OK &&
         curl_library().easy_setopt(curl, CURLOPT_CAPATH, static_cast<char*>(nullptr)) == CURLE_OK;
}

}  // namespace shared_signin
