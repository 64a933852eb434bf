#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/url_pattern_component.h"

// Canonical forms of the literal pieces of a URL pattern's components, so that
// they compare equal to what the URL parser writes for the same text. `whole`
// says the piece is the entire component. A piece is read as the parser reads its
// component, without the trimming of a whole address: tabs and newlines are
// dropped, except from the user name and password, which are set as they stand
// and so encode them.
namespace base {

std::expected<std::string, std::string> canonicalize_protocol(std::string_view piece, bool whole);
std::expected<std::string, std::string> canonicalize_userinfo(std::string_view piece);
std::expected<std::string, std::string> canonicalize_hostname(std::string_view piece, bool whole, bool special);
// `protocol` is the protocol component when it is one literal.
std::expected<std::string, std::string> canonicalize_port(std::string_view piece, bool whole,
                                                          std::optional<std::string_view> protocol);
std::expected<std::string, std::string> canonicalize_pathname(std::string_view piece, bool special);
std::expected<std::string, std::string> canonicalize_search(std::string_view piece, bool special);
std::expected<std::string, std::string> canonicalize_hash(std::string_view piece);

// Whether a protocol component matches one of the special schemes: compiled,
// or as written in the pattern.
bool matches_a_special_scheme(const UrlPatternComponent& protocol);
std::expected<bool, std::string> protocol_pattern_matches_special_scheme(std::string_view protocol_text);

}  // namespace base
