#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// A URL as the WHATWG URL Standard's basic parser produces it. Components are
// stored serialized in one string, so the component accessors are views into it.
class Url {
 public:
  // The whole address as the parser writes it out.
  std::string_view href() const { return href_; }
  // The scheme without ":" ("https").
  std::string_view scheme() const;
  // The scheme with ":" ("https:"), as the standard's protocol getter gives it.
  std::string_view protocol() const;
  std::string_view username() const;
  std::string_view password() const;
  // The serialized host (IPv6 in brackets), or nothing for a URL without one.
  std::optional<std::string_view> host() const;
  // The serialized host, or "" when there is none (the standard's hostname getter).
  std::string_view hostname() const;
  // The port, or nothing when it is absent or the scheme's default.
  std::optional<std::uint16_t> port() const { return port_; }
  // The port as text, "" when absent.
  std::string port_text() const;
  // The path as serialized ("/a/b" or an opaque path).
  std::string_view pathname() const;
  // "?query", or "" when the query is absent or empty.
  std::string_view search() const;
  // "#fragment", or "" when the fragment is absent or empty.
  std::string_view hash() const;
  // The query without "?", or nothing when absent ("" is a present empty query).
  std::optional<std::string_view> query() const;
  std::optional<std::string_view> fragment() const;
  // The ASCII serialization of the URL's origin ("https://host:port", or "null" for opaque origins).
  std::string origin() const;
  bool is_special() const;
  bool has_opaque_path() const { return opaque_path_; }

  friend bool operator==(const Url& a, const Url& b) { return a.href_ == b.href_; }

 private:
  friend class UrlBuilder;
  std::string_view slice(std::uint32_t begin, std::uint32_t end) const;
  // End of the query's text: the '#' or the end of href_.
  std::uint32_t query_end() const;

  std::string href_;
  // Offsets into href_, filled in by the parser. Absent components have empty ranges.
  std::uint32_t scheme_end_ = 0;  // index of ':'
  std::uint32_t username_begin_ = 0, username_end_ = 0;
  std::uint32_t password_begin_ = 0, password_end_ = 0;
  std::uint32_t host_begin_ = 0, host_end_ = 0;
  std::uint32_t path_begin_ = 0, path_end_ = 0;
  std::uint32_t query_begin_ = 0;     // index of '?' when has_query_
  std::uint32_t fragment_begin_ = 0;  // index of '#' when has_fragment_
  bool has_host_ = false, has_query_ = false, has_fragment_ = false, opaque_path_ = false;
  std::optional<std::uint16_t> port_;
};

// Parses an absolute address (no base). Failure is a short error text
// ("invalid domain character", "relative URL without a base", ...).
std::expected<Url, std::string> parse_url(std::string_view input);
// Parses input, which may be relative, against base.
std::expected<Url, std::string> parse_url(std::string_view input, const Url& base);

}  // namespace base
