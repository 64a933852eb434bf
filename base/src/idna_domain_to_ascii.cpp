#include "idna_domain_to_ascii.h"

#include <unicode/uidna.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "host_code_points.h"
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

constexpr char kInvalidDomainCharacter[] = "invalid domain character";
constexpr char kEmptyHost[] = "empty host";

// For ASCII input without a Punycode label, UTS #46 processing is lower-casing.
// Returns false when the domain needs the full processing instead.
bool lower_plain_ascii_domain(std::string_view domain, std::string& ascii, bool& has_forbidden) {
  ascii.resize(domain.size());
  bool label_start = true;
  has_forbidden = false;
  for (std::size_t i = 0; i < domain.size(); ++i) {
    const char c = domain[i];
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    if (label_start && (c | 0x20) == 'x' && equals_ascii_case_insensitive(domain.substr(i, 4), "xn--")) return false;
    label_start = c == '.';
    has_forbidden |= is_forbidden_domain_code_point(c);
    ascii[i] = to_ascii_lower(c);
  }
  return true;
}

std::expected<void, std::string> uts46_to_ascii(std::string_view domain, std::string& ascii) {
  std::string input;
  append_utf8_repaired(input, domain);
  if (input.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 4)) {
    return std::unexpected("domain too long");
  }
  ascii.resize(input.size() + 64);
  for (;;) {
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        uidna_nameToASCII_UTF8(uts46(), input.data(), static_cast<std::int32_t>(input.size()), ascii.data(),
                               static_cast<std::int32_t>(ascii.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      ascii.resize(static_cast<std::size_t>(length));
      continue;
    }
    // The mapper refuses labels too long for its Punycode step.
    if (status == U_INPUT_TOO_LONG_ERROR) return std::unexpected("international domain name too long");
    if (U_FAILURE(status) || (info.errors & ~kIgnoredErrors) != 0) {
      return std::unexpected("invalid international domain name");
    }
    ascii.resize(static_cast<std::size_t>(length));
    return {};
  }
}

}  // namespace

std::expected<void, std::string> domain_to_ascii(std::string_view domain, std::string& ascii) {
  bool has_forbidden = false;
  if (lower_plain_ascii_domain(domain, ascii, has_forbidden)) {
    if (ascii.empty()) return std::unexpected(kEmptyHost);
    if (has_forbidden) return std::unexpected(kInvalidDomainCharacter);
    return {};
  }
  if (auto processed = uts46_to_ascii(domain, ascii); !processed) return processed;
  if (ascii.empty()) return std::unexpected(kEmptyHost);
  for (const char c : ascii) {
    if (is_forbidden_domain_code_point(c)) return std::unexpected(kInvalidDomainCharacter);
  }
  return {};
}

}  // namespace base
