/*
 * Validates UTF-8 and trims white space, both by decoding one character at a time. decode_first
 * holds the rules for a well-formed sequence; the trim stops at whatever it can't decode.
 */
#include "url/unicode_text.h"

#include <cstdint>
#include <optional>

namespace shared_signin {
namespace {

struct Decoded {
  char32_t code_point;
  std::size_t length;
};

// The well-formed UTF-8 sequence at the start of `bytes`, if there is one.
std::optional<Decoded> decode_first(std::string_view bytes) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.empty()) return std::nullopt;
  unsigned char lead = byte(0);
  if (lead < 0x80) return Decoded{lead, 1};
  // Continuation bytes, 0xC0, 0xC1 and 0xF5 upwards can't start a well-formed sequence and get
  // length 0.
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || bytes.size() < length) return std::nullopt;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 80 83
  // goes 0x2, 0x80, 0x2003.
  char32_t code_point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms (E0 80 80 gives 0, below 0x800), surrogates (ED A0 80 gives 0xD800) and
  // values past the end of Unicode.
  if (code_point < kSmallest[length] || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
    return std::nullopt;
  return Decoded{code_point, length};
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Length of the white-space character that ends `text`, or 0.
std::size_t trailing_white_space_length(std::string_view text) {
  for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length) {
    auto decoded = decode_first(text.substr(text.size() - length));
    // The character must fill the whole suffix. In " \xA0" the last two bytes decode as a space of
    // length 1; without this test the invalid byte would be trimmed along with it.
    if (decoded && decoded->length == length) return is_white_space(decoded->code_point) ? length : 0;
  }
  return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    auto decoded = decode_first(bytes);
    if (!decoded) return false;
    bytes.remove_prefix(decoded->length);
  }
  return true;
}

std::string_view trim_unicode_white_space(std::string_view utf8) {
  while (auto decoded = decode_first(utf8)) {
    if (!is_white_space(decoded->code_point)) break;
    utf8.remove_prefix(decoded->length);
  }
  while (std::size_t length = trailing_white_space_length(utf8)) utf8.remove_suffix(length);
  return utf8;
}

}  // namespace shared_signin
