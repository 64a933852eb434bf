/*
 * Resolves the OpenSSL functions at run time and keeps them in one process-wide table. load()
 * opens the libraries and fills the table, and tls_library() hands out a pointer to it, or null.
 */
#include "net/tls_library.h"

#include <optional>

#include "net/entry_point.h"

namespace shared_signin {
namespace {

std::optional<TlsLibrary> load() {
  // The sonames of OpenSSL 3's stable ABI, which the headers describe.
  void* crypto = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
  // libssl is tried only once libcrypto is open, so the single null check below covers both.
  void* ssl = crypto != nullptr ? ::dlopen("libssl.so.3", RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (ssl == nullptr) return std::nullopt;
  TlsLibrary tls{};
  const bool found = find_entry_point(crypto, "X509_STORE_new", tls.store_new) &&
                     find_entry_point(crypto, "X509_STORE_free", tls.store_free) &&
                     find_entry_point(crypto, "X509_STORE_up_ref", tls.store_up_ref) &&
                     find_entry_point(crypto, "X509_STORE_load_file", tls.store_load_file) &&
                     find_entry_point(crypto, "X509_STORE_load_path", tls.store_load_path) &&
                     find_entry_point(crypto, "X509_STORE_set_flags", tls.store_set_flags) &&
                     find_entry_point(ssl, "SSL_CTX_set_cert_store", tls.context_set_cert_store);
  // One missing name discards the whole table, so a caller never sees it partly filled.
  if (!found) return std::nullopt;
  return tls;
}

}  // namespace

// The static is initialised once even when threads race here, and a failure is kept as well: later
// calls return null without another try.
const TlsLibrary* tls_library() {
  // Never unloaded: the process-wide CA store lives on.
  static const std::optional<TlsLibrary> loaded = load();
  return loaded ? &*loaded : nullptr;
}

}  // namespace shared_signin
