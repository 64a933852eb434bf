#pragma once

namespace shared_signin {

// Loading the system's CA bundle costs some 25 ms of processor time, which libcurl would
// spend on every new connection; this gives the connections of `curl_handle` the bundle
// loaded once for the process (at the first connection) instead. Verification is
// unchanged: libcurl's built-in bundle and folder, its default flags; a bundle that
// cannot be loaded fails the connection as libcurl would. False, leaving the handle as
// it was, when libcurl's TLS library is not OpenSSL or its entry points cannot be found.
bool share_ca_store(void* curl_handle);

}  // namespace shared_signin
