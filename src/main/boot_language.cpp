/*
 * Finds the language an installer left in the registry by querying candidate keys with the reg
 * tool. read_boot_language tries the keys in order and stops at the first whose output ends in a
 * number; the runner is passed in, so the search works without a real registry.
 */
#include "main/boot_language.h"

#include <cstdint>

#include "base/process.h"
#include "base/text.h"

namespace {

constexpr std::string_view kKeyPrefix = "HKCU\\Software\\";

// Text between the first and second dot, or after the only dot.
std::optional<std::string> identifier_second_part(std::string_view identifier) {
  const auto first = identifier.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  const auto rest = identifier.substr(first + 1);
  return std::string(rest.substr(0, rest.find('.')));
}

// An unsigned 32-bit decimal: optional "+", then digits only.
std::optional<std::uint32_t> parse_u32_decimal(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checking after every digit keeps the 64-bit value far from overflowing, however long the
    // text is.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::vector<std::string> installer_language_keys(const framework::AppConfig& config) {
  std::vector<std::string> candidates;
  // The publisher goes first, so its key wins over the one derived from the identifier.
  if (config.publisher) candidates.push_back(*config.publisher);
  if (auto part = identifier_second_part(config.identifier)) candidates.push_back(std::move(*part));
  const std::string product = config.product_name.value_or("");
  std::vector<std::string> keys;
  for (const auto& candidate : candidates) {
    keys.push_back(std::string(kKeyPrefix) + candidate + "\\" + product);
  }
  return keys;
}

std::optional<std::string> boot_language_from_reg_output(std::string_view stdout_bytes) {
  const std::string text = base::decode_utf8_lossy(stdout_bytes);
  const auto pieces = base::split_white_space(text);
  if (pieces.empty()) return std::nullopt;
  // reg prints the name, type and data of a value in that order, so the last piece is the data.
  const auto number = parse_u32_decimal(pieces.back());
  if (!number) return std::nullopt;
  // The low ten bits of a Windows language identifier are the primary language and the rest is the
  // regional variant: 1065 is 0x429, which leaves 0x29, "fa".
  switch (*number & 0x3ff) {
    case 0x29: return "fa";
    case 0x09: return "en";
    case 0x01: return "ar";
    // An unlisted language gives an empty string, not none, so the search ends here instead of
    // trying the next key.
    default: return "";
  }
}

std::string read_boot_language(const framework::AppConfig& config, const RegRunner& run_reg) {
  for (const auto& key : installer_language_keys(config)) {
    const auto output = run_reg({"query", key, "/v", "Installer Language"});
    if (!output) continue;
    if (auto language = boot_language_from_reg_output(*output)) return *language;
  }
  return "";
}

std::optional<std::string> run_system_reg(const std::vector<std::string>& args) {
  const auto result = base::run_and_wait(
      "reg", args,
      {.stdin_mode = base::StreamMode::kNull,
       .stdout_mode = base::StreamMode::kCapture,
       .stderr_mode = base::StreamMode::kCapture});
  // None means that run_and_wait gave no result; the exit status is not passed on, and empty
  // output is later read as no language.
  if (!result) return std::nullopt;
  return result->stdout_bytes;
}
