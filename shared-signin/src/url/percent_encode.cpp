/*
 * Percent-encodes text byte by byte, so a character of several bytes becomes several escapes.
 */
#include "shared_signin/handoff_address.h"

namespace shared_signin {

std::string percent_encode(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (char c : text) {
    // A plain char may be negative from 0x80 up, and the shift below would then index outside
    // kHex.
    auto byte = static_cast<unsigned char>(c);
    bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                      byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      // For 0xC3 the halves are 12 and 3, giving "%C3".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

}  // namespace shared_signin
