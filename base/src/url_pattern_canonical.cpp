#include "url_pattern_canonical.h"

#include <charconv>

#include "base/percent_encode.h"
#include "base/url.h"
#include "host_code_points.h"
#include "url_ascii.h"
#include "url_scheme.h"

namespace base {
namespace {

// Characters that would end or split the host inside the address we parse it in.
constexpr std::string_view kHostBreakers = "/?#@\\";

std::unexpected<std::string> invalid(std::string_view what, std::string_view piece) {
  return std::unexpected("invalid " + std::string(what) + " in URL pattern: " + std::string(piece));
}

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = to_ascii_lower(c);
  return lower;
}

// The piece as the URL parser writes it when it stands in `prefix` + piece + `suffix`.
std::expected<Url, std::string> parse_inside(std::string_view prefix, std::string_view piece, std::string_view suffix) {
  std::string address(prefix);
  address.append(piece);
  address.append(suffix);
  return parse_url(address);
}

// "?" and "#" inside a piece are the characters themselves, not the URL's delimiters.
std::string encode_delimiters(std::string_view piece) {
  std::string out;
  for (const char c : piece) {
    if (c == '?') {
      out.append("%3F");
    } else if (c == '#') {
      out.append("%23");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::expected<std::string, std::string> canonicalize_protocol(std::string_view piece, bool whole) {
  if (whole && !is_ascii_alpha(piece.front())) return invalid("protocol", piece);
  for (const char c : piece) {
    if (!is_ascii_alphanumeric(c) && c != '+' && c != '-' && c != '.') return invalid("protocol", piece);
  }
  return ascii_lower(piece);
}

std::expected<std::string, std::string> canonicalize_userinfo(std::string_view piece) {
  return percent_encode(piece, PercentEncodeSet::kUserinfo);
}

std::expected<std::string, std::string> canonicalize_hostname(std::string_view piece, bool whole, bool special) {
  bool in_brackets = false;
  for (const char c : piece) {
    if (c == '[') in_brackets = true;
    if (c == ']') in_brackets = false;
    if (kHostBreakers.find(c) != std::string_view::npos || (c == ':' && !in_brackets)) {
      return invalid("host name", piece);
    }
  }
  if (!whole && is_ascii(piece)) {
    // A piece beside a wildcard is part of a name; only its letters' case is canonical.
    for (const char c : piece) {
      if (is_forbidden_domain_code_point(c)) return invalid("host name", piece);
    }
    return ascii_lower(piece);
  }
  const auto url = parse_inside(special ? "https://" : "x-pattern://", piece, "/");
  if (!url) return invalid("host name", piece);
  return std::string(url->hostname());
}

std::expected<std::string, std::string> canonicalize_port(std::string_view piece, bool whole,
                                                          std::optional<std::string_view> protocol) {
  for (const char c : piece) {
    if (!is_ascii_digit(c)) return invalid("port", piece);
  }
  if (!whole) return std::string(piece);
  unsigned number = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
  if (error != std::errc() || end != piece.data() + piece.size() || number > 65535) return invalid("port", piece);
  if (protocol && default_port(*protocol) == number) return std::string();
  return std::to_string(number);
}

std::expected<std::string, std::string> canonicalize_pathname(std::string_view piece, bool special) {
  if (!special) {
    return percent_encode(piece, piece.starts_with('/') ? PercentEncodeSet::kPath : PercentEncodeSet::kC0Control);
  }
  // A piece that does not begin a segment is parsed after a stand-in segment "/-".
  const bool leading_slash = piece.starts_with('/');
  const auto url = parse_inside(leading_slash ? "https://d.invalid" : "https://d.invalid/-", encode_delimiters(piece), "");
  if (!url) return invalid("path", piece);
  std::string_view path = url->pathname();
  if (!leading_slash) path.remove_prefix(2);
  return std::string(path);
}

std::expected<std::string, std::string> canonicalize_search(std::string_view piece, bool special) {
  return percent_encode(piece, special ? PercentEncodeSet::kSpecialQuery : PercentEncodeSet::kQuery);
}

std::expected<std::string, std::string> canonicalize_hash(std::string_view piece) {
  return percent_encode(piece, PercentEncodeSet::kFragment);
}

bool matches_a_special_scheme(const UrlPatternComponent& protocol) {
  for (const SpecialScheme& scheme : kSpecialSchemes) {
    if (protocol.matches(scheme.name)) return true;
  }
  return false;
}

std::expected<bool, std::string> protocol_pattern_matches_special_scheme(std::string_view protocol_text) {
  const auto protocol = UrlPatternComponent::compile(protocol_text, canonicalize_protocol);
  if (!protocol) return std::unexpected(protocol.error());
  return matches_a_special_scheme(*protocol);
}

}  // namespace base
