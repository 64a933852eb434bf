#include "net/curl_connection.h"

#include <cstdio>
#include <cstdlib>

#include "net/curl_library.h"
#include "net/shared_ca_store.h"

namespace shared_signin {
namespace {

using Clock = std::chrono::steady_clock;

struct Transfer {
  CURL* curl;
  RequestLimits limits;
  Clock::time_point started = Clock::now();
  Clock::time_point head_at{};
  HttpReply reply;
};

bool is_final_status(long status) { return status >= 200; }

size_t on_header(char* data, size_t size, size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  std::string_view line(data, size * count);
  if (line != "\r\n" && line != "\n") return size * count;
  long status = 0;
  curl_library().easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
  if (!is_final_status(status)) return size * count;
  transfer.reply.head_received = true;
  transfer.reply.status = status;
  transfer.head_at = Clock::now();
  // Outside 2xx the status alone decides; there is no point in waiting for the body.
  return status >= 200 && status <= 299 ? size * count : 0;
}

// A reply beyond the limit ends the transfer at once, unread and unheld; it reads as
// a body that did not arrive.
size_t on_body(char* data, size_t size, size_t count, void* context) {
  std::string& body = static_cast<Transfer*>(context)->reply.body;
  if (size * count > kReplyBodyLimit - body.size()) return 0;
  body.append(data, size * count);
  return size * count;
}

// The head and the body each have their own time-out, which libcurl's single overall
// time-out cannot express; this check ends the transfer when either is over.
int on_progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(context);
  auto now = Clock::now();
  if (!transfer.reply.head_received)
    return transfer.limits.head.count() > 0 && now - transfer.started > transfer.limits.head;
  return transfer.limits.body.count() > 0 && now - transfer.head_at > transfer.limits.body;
}

}  // namespace

SsoClient::Connection::Connection(std::string base) : base_address(std::move(base)) {}

SsoClient::Connection::~Connection() {
  if (handle_ != nullptr) curl_library().easy_cleanup(static_cast<CURL*>(handle_));
}

void SsoClient::Connection::build_handle() {
  const CurlLibrary& library = curl_library();
  CURL* curl = library.easy_init();
  if (curl == nullptr) {
    std::fputs("shared sign-in: cannot create an HTTP client\n", stderr);
    std::abort();
  }
  // Several threads may each run their own client.
  library.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const RequestLimits configured{kConnectTimeout, kReplyHeadTimeout, kReplyBodyTimeout};
  // The shared store only saves time; a handle without it loads the bundle itself.
  share_ca_store(curl);
  if (library.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(configured.connect.count())) == CURLE_OK &&
      library.easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK) {
    limits_ = configured;
  } else {
    library.easy_reset(curl);
    library.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    limits_ = {std::chrono::milliseconds(0), std::chrono::milliseconds(30000), std::chrono::milliseconds(0)};
  }
  handle_ = curl;
}

HttpReply SsoClient::Connection::post(std::string_view path, const std::string& json_body,
                                       std::optional<std::string_view> bearer) {
  if (handle_ == nullptr) build_handle();
  const CurlLibrary& library = curl_library();
  auto* curl = static_cast<CURL*>(handle_);
  const RequestLimits& limits = limits_;
  Transfer transfer{curl, limits, Clock::now(), {}, {}};
  std::string url = base_address + std::string(path);
  curl_slist* headers = library.slist_append(nullptr, "Content-Type: application/json");
  std::string authorization;
  if (bearer) {
    authorization = "Authorization: Bearer " + std::string(*bearer);
    headers = library.slist_append(headers, authorization.c_str());
  }
  // The longest a request may take: the head's time-out and the body's after it.
  auto overall = limits.head.count() > 0 ? limits.head + limits.body : std::chrono::milliseconds(0);
  library.easy_setopt(curl, CURLOPT_URL, url.c_str());
  library.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  library.easy_setopt(curl, CURLOPT_POSTFIELDS, json_body.c_str());
  library.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json_body.size()));
  library.easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  library.easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  library.easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  library.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  library.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  library.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  library.easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  library.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(overall.count()));
  // A call is made once. libcurl sends a request again on a new connection when the
  // reused one it went out on turns out dead, so every call has a connection of its
  // own; and it speaks HTTP/1.1, as HTTP/2 sends again a request whose stream the
  // server refused.
  library.easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  library.easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  library.easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  CURLcode result = library.easy_perform(curl);
  library.easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  library.slist_free_all(headers);
  transfer.reply.body_complete = result == CURLE_OK;
  return std::move(transfer.reply);
}

}  // namespace shared_signin
