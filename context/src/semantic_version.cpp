#include "context/semantic_version.h"

#include <algorithm>
#include <charconv>
#include <ranges>

namespace context {
namespace {

// "<subject> \"<text>\" <problem>", e.g. "minor number \"01\" has a leading zero".
std::unexpected<std::string> failure(std::string_view subject, std::string_view text,
                                     std::string_view problem) {
  return std::unexpected(std::string(subject) + " \"" + std::string(text) + "\" " + std::string(problem));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool all_digits(std::string_view text) { return std::ranges::all_of(text, is_digit); }

std::expected<std::uint64_t, std::string> parse_number(std::string_view text, std::string_view what) {
  const std::string subject = std::string(what) + " number";
  if (text.empty()) return std::unexpected("empty " + subject);
  if (!all_digits(text)) return failure(subject, text, "is not decimal");
  if (text.size() > 1 && text.front() == '0') return failure(subject, text, "has a leading zero");
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return failure(subject, text, "is too large");
  return value;
}

// Dot-separated, non-empty identifiers of [0-9A-Za-z-]; numeric pre-release
// identifiers must not have leading zeros, build identifiers may.
std::expected<std::vector<std::string>, std::string> parse_identifiers(std::string_view text,
                                                                       std::string_view what,
                                                                       bool numeric_without_leading_zero) {
  const std::string subject = std::string(what) + " identifier";
  if (text.empty()) return std::unexpected("empty " + std::string(what));
  std::vector<std::string> identifiers;
  for (auto part : std::views::split(text, '.')) {
    std::string_view identifier(part.begin(), part.end());
    if (identifier.empty()) return std::unexpected("empty " + subject);
    if (!std::ranges::all_of(identifier, is_identifier_char))
      return failure(subject, identifier, "has a character outside [0-9A-Za-z-]");
    if (numeric_without_leading_zero && identifier.size() > 1 && identifier.front() == '0' &&
        all_digits(identifier))
      return failure(subject, identifier, "has a leading zero");
    identifiers.emplace_back(identifier);
  }
  return identifiers;
}

}  // namespace

std::expected<framework::SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
  framework::SemanticVersion version;
  std::string_view rest = text;
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    auto build = parse_identifiers(rest.substr(plus + 1), "build metadata", false);
    if (!build) return std::unexpected(build.error());
    version.build_metadata = std::move(*build);
    rest = rest.substr(0, plus);
  }
  if (auto minus = rest.find('-'); minus != std::string_view::npos) {
    auto pre_release = parse_identifiers(rest.substr(minus + 1), "pre-release", true);
    if (!pre_release) return std::unexpected(pre_release.error());
    version.pre_release = std::move(*pre_release);
    rest = rest.substr(0, minus);
  }
  constexpr std::string_view kPartNames[] = {"major", "minor", "patch"};
  std::uint64_t* parts[] = {&version.major, &version.minor, &version.patch};
  std::size_t index = 0;
  for (auto part : std::views::split(rest, '.')) {
    if (index == 3) return std::unexpected("more than three version numbers");
    auto number = parse_number(std::string_view(part.begin(), part.end()), kPartNames[index]);
    if (!number) return std::unexpected(number.error());
    *parts[index++] = *number;
  }
  if (index != 3) return std::unexpected("fewer than three version numbers");
  return version;
}

}  // namespace context
