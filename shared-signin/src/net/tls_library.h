#pragma once

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace shared_signin {

// The TLS library's entry points that the shared CA store uses, resolved when the store is
// first shared rather than linked, as libcurl is: a launch that makes no call never loads
// the TLS library, which would cost every start some milliseconds before main.
struct TlsLibrary {
  decltype(&::X509_STORE_new) store_new;
  decltype(&::X509_STORE_free) store_free;
  decltype(&::X509_STORE_up_ref) store_up_ref;
  decltype(&::X509_STORE_load_file) store_load_file;
  decltype(&::X509_STORE_load_path) store_load_path;
  decltype(&::X509_STORE_set_flags) store_set_flags;
  decltype(&::SSL_CTX_set_cert_store) context_set_cert_store;
};

// Loaded once for the process: the libraries of the OpenSSL that libcurl uses, which it has
// loaded already. Null when they cannot be found; the connections then load their bundle
// themselves, as libcurl does.
const TlsLibrary* tls_library();

}  // namespace shared_signin
