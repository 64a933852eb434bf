#pragma once

namespace shared_signin {

// Loading the system's CA bundle costs some 25 ms of processor time, which libcurl would
// spend on every new connection; this gives `curl_handle` the bundle loaded once for the
// process instead. Verification is unchanged: the same bundle and folder, the same
// flags. False, leaving the handle as it was, when libcurl's TLS library is not OpenSSL
// or the bundle cannot be loaded (libcurl then reports that itself).
bool share_ca_store(void* curl_handle);

}  // namespace shared_signin
