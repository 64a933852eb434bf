#include "main/update_chunk_decoder.h"

namespace {

int symbol_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool is_skipped(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

}  // namespace

std::optional<std::vector<std::uint8_t>> decode_update_chunk(std::string_view data) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(data.size() / 4 * 3 + 3);
  std::uint32_t accumulator = 0;
  int pending_bits = 0;
  for (unsigned char c : data) {
    if (c == '=') break;
    if (is_skipped(c)) continue;
    const int value = symbol_value(c);
    if (value < 0) return std::nullopt;
    accumulator = ((accumulator << 6) | static_cast<std::uint32_t>(value)) & 0xFFFF;
    if (pending_bits < 2) {
      pending_bits += 6;
    } else {
      pending_bits -= 2;
      bytes.push_back(static_cast<std::uint8_t>(accumulator >> pending_bits));
    }
  }
  return bytes;
}
