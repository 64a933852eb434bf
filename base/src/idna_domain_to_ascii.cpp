#include "idna_domain_to_ascii.h"

#include <unicode/uidna.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "url_ascii.h"
#include "url_utf8.h"

namespace base {
namespace {

const UIDNA* uts46() {
  static const UIDNA* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UIDNA* idna = uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
        &status);
    if (U_FAILURE(status)) {
      std::fprintf(stderr, "cannot open the UTS #46 mapper: %s\n", u_errorName(status));
      std::abort();
    }
    return idna;
  }();
  return instance;
}

// Errors of the checks that the URL Standard turns off (CheckHyphens, VerifyDnsLength).
constexpr std::uint32_t kIgnoredErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                         UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                         UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

bool is_forbidden_domain_code_point(unsigned char c) {
  if (c <= 0x20 || c == 0x7F) return true;
  switch (c) {
    case '#': case '%': case '/': case ':': case '<': case '>': case '?': case '@':
    case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// For ASCII input without a Punycode label, UTS #46 processing is lower-casing.
bool is_plain_ascii_domain(std::string_view domain) {
  for (const char c : domain) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  for (std::size_t label = 0; label <= domain.size();) {
    if (equals_ascii_case_insensitive(domain.substr(label, 4), "xn--")) return false;
    const std::size_t dot = domain.find('.', label);
    if (dot == std::string_view::npos) break;
    label = dot + 1;
  }
  return true;
}

std::expected<std::string, std::string> uts46_to_ascii(std::string_view domain) {
  std::string input;
  append_utf8_repaired(input, domain);
  if (input.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 4)) {
    return std::unexpected("domain too long");
  }
  std::string output(input.size() + 64, '\0');
  for (;;) {
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        uidna_nameToASCII_UTF8(uts46(), input.data(), static_cast<std::int32_t>(input.size()), output.data(),
                               static_cast<std::int32_t>(output.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      output.assign(static_cast<std::size_t>(length), '\0');
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~kIgnoredErrors) != 0) {
      return std::unexpected("invalid international domain name");
    }
    output.resize(static_cast<std::size_t>(length));
    return output;
  }
}

}  // namespace

std::expected<std::string, std::string> domain_to_ascii(std::string_view domain) {
  std::expected<std::string, std::string> result;
  if (is_plain_ascii_domain(domain)) {
    result.emplace(std::string(domain));
    for (char& c : *result) c = to_ascii_lower(c);
  } else {
    result = uts46_to_ascii(domain);
    if (!result) return result;
  }
  if (result->empty()) return std::unexpected("empty host");
  for (const char c : *result) {
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) {
      return std::unexpected("invalid domain character");
    }
  }
  return result;
}

}  // namespace base
