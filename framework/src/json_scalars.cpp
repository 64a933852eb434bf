#include "json_scalars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace framework {
namespace {

// 16 bytes at once, in the compiler's vector extension: one vector register on every x86-64
// processor, plain words where a processor has none.
using Block = unsigned char __attribute__((vector_size(16)));

// Whether all 16 bytes from `bytes` are printable ASCII other than quote and backslash.
bool block_is_plain(const char* bytes) {
  Block block;
  std::memcpy(&block, bytes, sizeof block);
  const auto special = (block < 0x20) | (block >= 0x80) | (block == '"') | (block == '\\');
  std::uint64_t words[2];
  std::memcpy(words, &special, sizeof words);
  return (words[0] | words[1]) == 0;
}

constexpr bool is_plain(unsigned char byte) { return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\'; }

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips a string's printable ASCII other than quote and backslash, a block at a time: most
// of a large body is such text.
std::size_t skip_plain(std::string_view text, std::size_t at) {
  while (at + sizeof(Block) <= text.size() && block_is_plain(text.data() + at)) at += sizeof(Block);
  while (at < text.size() && is_plain(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// The length of the UTF-8 sequence of a code point beyond ASCII at text[at], or 0 if there is none.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) -> unsigned {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
  };
  const auto continues = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
    return byte(i) >= low && byte(i) <= high;
  };
  const unsigned lead = byte(0);
  if (lead >= 0xC2 && lead <= 0xDF) return continues(1) ? 2 : 0;
  // The second byte's range rules out overlong forms, encoded surrogates and code points beyond U+10FFFF.
  if (lead >= 0xE0 && lead <= 0xEF) {
    const bool second = continues(1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF);
    return second && continues(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const bool second = continues(1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF);
    return second && continues(2) && continues(3) ? 4 : 0;
  }
  return 0;
}

// Each byte's value as a hexadecimal digit, or kNotHex.
constexpr unsigned char kNotHex = 0xFF;
constexpr auto kHexValues = [] {
  std::array<unsigned char, 256> values{};
  values.fill(kNotHex);
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<unsigned char>(i);
  for (int i = 0; i < 6; ++i) values['a' + i] = values['A' + i] = static_cast<unsigned char>(10 + i);
  return values;
}();

std::optional<char32_t> hex_unit(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  char32_t unit = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const unsigned char digit = kHexValues[static_cast<unsigned char>(text[i])];
    if (digit == kNotHex) return std::nullopt;
    unit = unit * 16 + digit;
  }
  return unit;
}

constexpr bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point of the escape at text[at] (a backslash), leaving `at` past it.
std::optional<char32_t> read_escape(std::string_view text, std::size_t& at) {
  if (at + 1 >= text.size()) return std::nullopt;
  const char kind = text[at + 1];
  at += 2;
  switch (kind) {
    case '"': return U'"';
    case '\\': return U'\\';
    case '/': return U'/';
    case 'b': return U'\b';
    case 'f': return U'\f';
    case 'n': return U'\n';
    case 'r': return U'\r';
    case 't': return U'\t';
    case 'u': break;
    default: return std::nullopt;
  }
  const auto unit = hex_unit(text, at);
  if (!unit || is_low_surrogate(*unit)) return std::nullopt;
  at += 4;
  if (!is_high_surrogate(*unit)) return *unit;
  if (text.substr(at, 2) != "\\u") return std::nullopt;
  const auto low = hex_unit(text, at + 2);
  if (!low || !is_low_surrogate(*low)) return std::nullopt;
  at += 6;
  return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
}

void append_utf8(std::string& out, char32_t code) {
  const auto put = [&](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

// A string's content whose escapes were already found valid, with them replaced.
std::string unescape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  std::size_t at = 0;
  while (at < raw.size()) {
    const std::size_t escape = std::min(raw.find('\\', at), raw.size());
    out.append(raw, at, escape - at);
    at = escape;
    if (at < raw.size()) append_utf8(out, *read_escape(raw, at));
  }
  return out;
}

std::size_t skip_digits(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(text[at])) ++at;
  return at;
}

// Whether a number too large or too small for a double (valid by the grammar, not zero) is at
// least 1 in magnitude, that is, overflowed rather than underflowed.
bool magnitude_at_least_one(std::string_view number) {
  // Far beyond any exponent or digit count that matters, and far from overflowing.
  constexpr long long kExponentCap = 1'000'000'000'000;
  if (number.front() == '-') number.remove_prefix(1);
  const std::size_t point = std::min(number.find_first_of(".eE"), number.size());
  const std::size_t exponent_at = std::min(number.find_first_of("eE"), number.size());
  long long exponent = 0;
  if (exponent_at < number.size()) {
    std::size_t at = exponent_at + 1;
    const bool negative = number[at] == '-';
    if (number[at] == '+' || negative) ++at;
    for (; at < number.size(); ++at) exponent = std::min(exponent * 10 + (number[at] - '0'), kExponentCap);
    if (negative) exponent = -exponent;
  }
  const std::size_t first_nonzero = number.find_first_of("123456789");
  // A leading digit at place p (p = 0 for the ones) makes the magnitude at least 1 when p + exponent >= 0.
  const long long place = first_nonzero < point ? static_cast<long long>(point - first_nonzero) - 1
                                                : -static_cast<long long>(first_nonzero - point);
  return place + exponent >= 0;
}

template <class Integer>
std::optional<framework::Json> integer_of(const char* first, const char* last) {
  Integer value;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc{} || end != last) return std::nullopt;
  return framework::Json(value);
}

}  // namespace

std::optional<std::string> read_json_string(std::string_view text, std::size_t& at) {
  const std::size_t start = at + 1;
  bool escaped = false;
  std::size_t i = start;
  for (;;) {
    i = skip_plain(text, i);
    if (i >= text.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '"') break;
    if (byte == '\\') {
      if (!read_escape(text, i)) return std::nullopt;
      escaped = true;
    } else if (byte < 0x20) {
      return std::nullopt;
    } else {
      const std::size_t length = utf8_sequence_length(text, i);
      if (length == 0) return std::nullopt;
      i += length;
    }
  }
  at = i + 1;
  const std::string_view raw = text.substr(start, i - start);
  return escaped ? unescape(raw) : std::string(raw);
}

std::optional<framework::Json> read_json_number(std::string_view text, std::size_t& at) {
  std::size_t i = at;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  if (i < text.size() && text[i] == '0') ++i;
  else if (i < text.size() && is_digit(text[i])) i = skip_digits(text, i);
  else return std::nullopt;
  bool integral = true;
  if (i < text.size() && text[i] == '.') {
    const std::size_t end = skip_digits(text, i + 1);
    if (end == i + 1) return std::nullopt;
    i = end;
    integral = false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t end = skip_digits(text, i);
    if (end == i) return std::nullopt;
    i = end;
    integral = false;
  }
  const std::string_view number = text.substr(at, i - at);
  at = i;
  const char* first = number.data();
  const char* last = first + number.size();
  if (integral) {
    auto value = negative ? integer_of<std::int64_t>(first, last) : integer_of<std::uint64_t>(first, last);
    if (value) return value;
  }
  double value;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc{} && end == last) return framework::Json(value);
  if (error == std::errc::result_out_of_range && !magnitude_at_least_one(number)) {
    return framework::Json(negative ? -0.0 : 0.0);
  }
  return std::nullopt;
}

}  // namespace framework
