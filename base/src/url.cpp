#include "base/url.h"

#include <algorithm>
#include <limits>

#include "url_builder.h"
#include "url_parser.h"
#include "url_scheme.h"

namespace base {

std::string_view Url::slice(std::uint32_t begin, std::uint32_t end) const {
  return std::string_view(href_).substr(begin, end - begin);
}

std::uint32_t Url::query_end() const {
  return has_fragment_ ? fragment_begin_ : static_cast<std::uint32_t>(href_.size());
}

std::string_view Url::scheme() const { return slice(0, scheme_end_); }
std::string_view Url::protocol() const { return slice(0, scheme_end_ + 1); }
std::string_view Url::username() const { return slice(username_begin_, username_end_); }
std::string_view Url::password() const { return slice(password_begin_, password_end_); }

std::optional<std::string_view> Url::host() const {
  if (!has_host_) return std::nullopt;
  return slice(host_begin_, host_end_);
}

std::string_view Url::hostname() const { return host().value_or(std::string_view()); }

std::string Url::port_text() const { return port_ ? std::to_string(*port_) : std::string(); }

std::string_view Url::pathname() const { return slice(path_begin_, path_end_); }

std::optional<std::string_view> Url::query() const {
  if (!has_query_) return std::nullopt;
  return slice(query_begin_ + 1, query_end());
}

std::optional<std::string_view> Url::fragment() const {
  if (!has_fragment_) return std::nullopt;
  return slice(fragment_begin_ + 1, static_cast<std::uint32_t>(href_.size()));
}

std::string_view Url::search() const {
  if (!has_query_ || query_end() == query_begin_ + 1) return {};
  return slice(query_begin_, query_end());
}

std::string_view Url::hash() const {
  if (!has_fragment_ || href_.size() == fragment_begin_ + 1) return {};
  return slice(fragment_begin_, static_cast<std::uint32_t>(href_.size()));
}

bool Url::is_special() const { return is_special_scheme(scheme()); }

std::string Url::origin() const {
  const std::string_view own_scheme = scheme();
  if (own_scheme == "blob") {
    const auto inner = parse_url(pathname());
    if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) return inner->origin();
    return "null";
  }
  if (!is_special() || own_scheme == "file") return "null";
  std::string out(own_scheme);
  out += "://";
  out += hostname();
  if (port_) {
    out += ':';
    out += port_text();
  }
  return out;
}

std::expected<Url, std::string> UrlBuilder::build(const UrlRecord& record) {
  Url url;
  std::string& out = url.href_;
  const bool needs_path_guard =
      !record.host && !record.opaque_path && record.path_segments > 1 && record.path.starts_with("//");
  const std::size_t estimate = record.scheme.size() + record.username.size() + record.password.size() +
                               (record.host ? record.host->size() : 0) + record.path.size() +
                               (record.query ? record.query->size() : 0) +
                               (record.fragment ? record.fragment->size() : 0) + 16;
  if (estimate > std::numeric_limits<std::uint32_t>::max()) return std::unexpected("URL too long");
  out.reserve(estimate);
  const auto here = [&out] { return static_cast<std::uint32_t>(out.size()); };

  out += record.scheme;
  url.scheme_end_ = here();
  out += ':';
  if (record.host) {
    out += "//";
    url.username_begin_ = here();
    if (!record.username.empty() || !record.password.empty()) {
      out += record.username;
      url.username_end_ = url.password_begin_ = url.password_end_ = here();
      if (!record.password.empty()) {
        out += ':';
        url.password_begin_ = here();
        out += record.password;
        url.password_end_ = here();
      }
      out += '@';
    } else {
      url.username_end_ = url.password_begin_ = url.password_end_ = here();
    }
    url.has_host_ = true;
    url.host_begin_ = here();
    out += *record.host;
    url.host_end_ = here();
    if (record.port) {
      out += ':';
      out += std::to_string(*record.port);
    }
    url.port_ = record.port;
  } else if (needs_path_guard) {
    // Without it the path's empty first segment would read back as a host.
    out += "/.";
  }
  url.path_begin_ = here();
  out += record.path;
  url.path_end_ = here();
  url.opaque_path_ = record.opaque_path;
  if (record.query) {
    url.has_query_ = true;
    url.query_begin_ = here();
    out += '?';
    out += *record.query;
  }
  if (record.fragment) {
    url.has_fragment_ = true;
    url.fragment_begin_ = here();
    out += '#';
    out += *record.fragment;
  }
  return url;
}

UrlRecord UrlBuilder::record_of(const Url& url) {
  UrlRecord record;
  record.scheme = url.scheme();
  record.username = url.username();
  record.password = url.password();
  if (const auto host = url.host()) record.host.emplace(*host);
  record.port = url.port_;
  record.path = url.pathname();
  record.opaque_path = url.opaque_path_;
  if (!record.opaque_path) record.path_segments = static_cast<std::size_t>(std::ranges::count(record.path, '/'));
  if (const auto query = url.query()) record.query.emplace(*query);
  if (const auto fragment = url.fragment()) record.fragment.emplace(*fragment);
  return record;
}

namespace {

std::expected<Url, std::string> parse_against(std::string_view input, const UrlRecord* base) {
  UrlRecord record;
  if (auto parsed = run_url_parser(input, base, record); !parsed) return std::unexpected(std::move(parsed.error()));
  return UrlBuilder::build(record);
}

}  // namespace

std::expected<Url, std::string> parse_url(std::string_view input) { return parse_against(input, nullptr); }

std::expected<Url, std::string> parse_url(std::string_view input, const Url& base) {
  const UrlRecord base_record = UrlBuilder::record_of(base);
  return parse_against(input, &base_record);
}

}  // namespace base
