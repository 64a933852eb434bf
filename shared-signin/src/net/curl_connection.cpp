#include "net/curl_connection.h"

#include <curl/curl.h>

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
  curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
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

SsoClient::Connection::Connection(void* handle, std::string base, RequestLimits limits)
    : handle(handle), base_address(std::move(base)), limits(limits) {}

SsoClient::Connection::~Connection() { curl_easy_cleanup(static_cast<CURL*>(handle)); }

HttpReply SsoClient::Connection::post(std::string_view path, const std::string& json_body,
                                       std::optional<std::string_view> bearer) {
  auto* curl = static_cast<CURL*>(handle);
  Transfer transfer{curl, limits, Clock::now(), {}, {}};
  std::string url = base_address + std::string(path);
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  std::string authorization;
  if (bearer) {
    authorization = "Authorization: Bearer " + std::string(*bearer);
    headers = curl_slist_append(headers, authorization.c_str());
  }
  // The longest a request may take: the head's time-out and the body's after it.
  auto overall = limits.head.count() > 0 ? limits.head + limits.body : std::chrono::milliseconds(0);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, json_body.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json_body.size()));
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(overall.count()));
  // A call is made once. libcurl sends a request again on a new connection when the
  // reused one it went out on turns out dead, so every call has a connection of its
  // own; and it speaks HTTP/1.1, as HTTP/2 sends again a request whose stream the
  // server refused.
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  CURLcode result = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  curl_slist_free_all(headers);
  transfer.reply.body_complete = result == CURLE_OK;
  return std::move(transfer.reply);
}

}  // namespace shared_signin
