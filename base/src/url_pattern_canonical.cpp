#include "url_pattern_canonical.h"

#include <charconv>

#include "base/percent_encode.h"
#include "base/url.h"
#include "host_code_points.h"
#include "url_ascii.h"
#include "url_input_cleaning.h"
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

// The parser's path for `piece` placed after `before`. The "#" ends the path there,
// so that spaces and controls at the piece's end, which the parser trims from a
// whole address, stay in it: a pattern's pieces are not trimmed.
std::expected<std::string, std::string> special_path(std::string_view before, std::string_view piece) {
  const auto url = parse_inside("https://d.invalid" + std::string(before), encode_delimiters(piece), "#");
  if (!url) return std::unexpected(url.error());
  return std::string(url->pathname());
}

}  // namespace

std::expected<std::string, std::string> canonicalize_protocol(std::string_view raw, bool whole) {
  const std::string piece = without_tabs_and_newlines(raw);
  if (whole && (piece.empty() || !is_ascii_alpha(piece.front()))) return invalid("protocol", raw);
  for (const char c : piece) {
    if (!is_ascii_alphanumeric(c) && c != '+' && c != '-' && c != '.') return invalid("protocol", raw);
  }
  return ascii_lower(piece);
}

std::expected<std::string, std::string> canonicalize_userinfo(std::string_view piece) {
  return percent_encode(piece, PercentEncodeSet::kUserinfo);
}

std::expected<std::string, std::string> canonicalize_hostname(std::string_view raw, bool whole, bool special) {
  const std::string piece = without_tabs_and_newlines(raw);
  bool in_brackets = false;
  for (const char c : piece) {
    if (c == '[') in_brackets = true;
    if (c == ']') in_brackets = false;
    if (kHostBreakers.find(c) != std::string_view::npos || (c == ':' && !in_brackets)) {
      return invalid("host name", raw);
    }
  }
  if (!whole && is_ascii(piece)) {
    // A piece beside a wildcard is part of a name; only its letters' case is canonical.
    for (const char c : piece) {
      if (is_forbidden_domain_code_point(c)) return invalid("host name", raw);
    }
    return ascii_lower(piece);
  }
  const auto url = parse_inside(special ? "https://" : "x-pattern://", piece, "/");
  if (!url) return invalid("host name", raw);
  return std::string(url->hostname());
}

std::expected<std::string, std::string> canonicalize_port(std::string_view raw, bool whole,
                                                          std::optional<std::string_view> protocol) {
  const std::string piece = without_tabs_and_newlines(raw);
  for (const char c : piece) {
    if (!is_ascii_digit(c)) return invalid("port", raw);
  }
  // No digits is no port, as an empty port in an address is.
  if (!whole || piece.empty()) return piece;
  unsigned number = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
  if (error != std::errc() || end != piece.data() + piece.size() || number > 65535) return invalid("port", raw);
  if (protocol && default_port(*protocol) == number) return std::string();
  return std::to_string(number);
}

std::expected<std::string, std::string> canonicalize_pathname(std::string_view raw, bool special) {
  const std::string piece = without_tabs_and_newlines(raw);
  if (!special) {
    return percent_encode(piece, piece.starts_with('/') ? PercentEncodeSet::kPath : PercentEncodeSet::kC0Control);
  }
  if (piece.starts_with('/')) {
    auto path = special_path("", piece);
    if (!path) return invalid("path", raw);
    return path;
  }
  // A piece that does not begin a segment joins a stand-in segment "-", so that the
  // parser neither adds a slash before it nor reads a leading dot as a segment; the
  // stand-in is taken off again. A ".." in the piece can remove that segment, and the
  // piece with it: then the path no longer depends on the stand-in, and the piece has
  // no canonical form of its own.
  auto path = special_path("/-", piece);
  const auto other_stand_in = special_path("/+", piece);
  if (!path || !other_stand_in) return invalid("path", raw);
  if (*path == *other_stand_in) {
    return std::unexpected("invalid path in URL pattern: a \"..\" segment beside a wildcard climbs out of its piece: " +
                           std::string(raw));
  }
  return path->substr(2);
}

std::expected<std::string, std::string> canonicalize_search(std::string_view raw, bool special) {
  return percent_encode(without_tabs_and_newlines(raw),
                        special ? PercentEncodeSet::kSpecialQuery : PercentEncodeSet::kQuery);
}

std::expected<std::string, std::string> canonicalize_hash(std::string_view raw) {
  return percent_encode(without_tabs_and_newlines(raw), PercentEncodeSet::kFragment);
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
