/*
 * Turns the text of a URL pattern into eight compiled components and tests parsed URLs against
 * them. Compiling repairs the UTF-8, splits the text into parts, fills the parts left open and
 * then compiles each part with its own canonicalizer, so that literals can be compared directly
 * with what the URL parser writes. The protocol goes first, because the rules for host, port, path
 * and search depend on it. Matching compares component by component and needs all of them to
 * agree.
 */
#include "base/url_pattern.h"

#include <charconv>
#include <optional>
#include <tuple>

#include "url_pattern_canonical.h"
#include "url_pattern_constructor_string.h"
#include "url_utf8.h"

namespace base {
namespace {

constexpr std::string_view kAnything = "*";

// Dereferences without a check, so it may be called only after fill_parts has given each part a
// text.
std::string& part(UrlPatternParts& parts, UrlPatternPart which) {
  return *parts[static_cast<std::size_t>(which)];
}

// Fills what the text left open: a named host without a port means the default
// port (the parser already gave it the empty port); an empty search, hash or
// path, or a path of just "/", means anything; every other absent component too.
void fill_parts(UrlPatternParts& parts) {
  for (const UrlPatternPart which : {UrlPatternPart::kSearch, UrlPatternPart::kHash}) {
    auto& text = parts[static_cast<std::size_t>(which)];
    if (text && text->empty()) text.reset();
  }
  auto& path = parts[static_cast<std::size_t>(UrlPatternPart::kPathname)];
  if (path && (path->empty() || *path == "/")) path.reset();
  // An empty port is not reset above, so it stays a literal that matches only a URL without a
  // port.
  for (auto& text : parts) {
    if (!text) text = std::string(kAnything);
  }
}

// The pattern is read as Unicode text, as an address is: each ill-formed UTF-8
// sequence stands for U+FFFD, so that it encodes as the parser encodes it.
std::string_view repaired_utf8(std::string_view source, std::string& storage) {
  // The result views either the source or `storage`, so both must outlive it.
  if (is_valid_utf8(source)) return source;
  append_utf8_repaired(storage, source);
  return storage;
}

}  // namespace

std::expected<UrlPattern, std::string> UrlPattern::compile(std::string_view source) {
  std::string repair_storage;
  auto parsed = parse_constructor_string(repaired_utf8(source, repair_storage));
  if (!parsed) return std::unexpected(parsed.error());
  UrlPatternParts& parts = *parsed;
  fill_parts(parts);

  UrlPattern pattern;
  pattern.source_ = std::string(source);
  auto& components = pattern.components_;
  // Returns the error text, or nullopt on success, so a result that tests true means failure.
  const auto compile_into = [&](Index index, UrlPatternPart which,
                                const UrlPatternComponent::Canonicalizer& canonicalize) -> std::optional<std::string> {
    auto compiled = UrlPatternComponent::compile(part(parts, which), canonicalize);
    if (!compiled) return compiled.error();
    components[index] = std::move(*compiled);
    return std::nullopt;
  };

  if (auto error = compile_into(kProtocol, UrlPatternPart::kProtocol, canonicalize_protocol)) return std::unexpected(*error);
  // A protocol with a wildcard, such as "*", can match a special scheme too, and then the other
  // components follow the special rules.
  const bool special = matches_a_special_scheme(components[kProtocol]);
  std::optional<std::string_view> literal_protocol;
  // Only a protocol without wildcards has one known default port: with "https" the port 443
  // becomes the empty port, while with "http*" it keeps its digits.
  if (!components[kProtocol].has_wildcard()) literal_protocol = components[kProtocol].pattern_text();

  const auto userinfo = [](std::string_view piece, bool) { return canonicalize_userinfo(piece); };
  const auto hostname = [&](std::string_view piece, bool whole) { return canonicalize_hostname(piece, whole, special); };
  const auto port = [&](std::string_view piece, bool whole) { return canonicalize_port(piece, whole, literal_protocol); };
  const auto pathname = [&](std::string_view piece, bool) { return canonicalize_pathname(piece, special); };
  const auto search = [&](std::string_view piece, bool) { return canonicalize_search(piece, special); };
  const auto hash = [](std::string_view piece, bool) { return canonicalize_hash(piece); };
  for (const auto& [index, which, canonicalize] :
       {std::tuple<Index, UrlPatternPart, UrlPatternComponent::Canonicalizer>{kUsername, UrlPatternPart::kUsername, userinfo},
        {kPassword, UrlPatternPart::kPassword, userinfo},
        {kHostname, UrlPatternPart::kHostname, hostname},
        {kPort, UrlPatternPart::kPort, port},
        {kPathname, UrlPatternPart::kPathname, pathname},
        {kSearch, UrlPatternPart::kSearch, search},
        {kHash, UrlPatternPart::kHash, hash}}) {
    if (auto error = compile_into(index, which, canonicalize)) return std::unexpected(*error);
  }
  return pattern;
}

bool UrlPattern::matches(const Url& url) const {
  // A port has at most five digits (65535), so the buffer cannot overflow and the error code of
  // to_chars needs no check.
  char port_digits[8];
  std::string_view port_text;
  if (const auto number = url.port()) {
    const auto end = std::to_chars(std::begin(port_digits), std::end(port_digits), *number).ptr;
    port_text = std::string_view(port_digits, static_cast<std::size_t>(end - port_digits));
  }
  // A missing query or fragment is compared as empty text, so a pattern cannot tell it from one
  // that is present but empty.
  return components_[kProtocol].matches(url.scheme()) && components_[kHostname].matches(url.hostname()) &&
         components_[kPort].matches(port_text) && components_[kPathname].matches(url.pathname()) &&
         components_[kUsername].matches(url.username()) && components_[kPassword].matches(url.password()) &&
         components_[kSearch].matches(url.query().value_or("")) &&
         components_[kHash].matches(url.fragment().value_or(""));
}

}  // namespace base
