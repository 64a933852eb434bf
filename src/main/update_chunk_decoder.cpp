#include "main/update_chunk_decoder.h"

#include <array>

#include "main/update_chunk_blocks.h"

namespace {

// What each byte is to the decoder: a symbol value 0 to 63, or one of these.
constexpr std::uint8_t kSkipped = 0x40;
constexpr std::uint8_t kEnd = 0x80;
constexpr std::uint8_t kBad = 0xFF;
// Every mark has a bit above the six of a symbol value.
constexpr std::uint8_t kNotASymbol = 0xC0;

constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  kinds.fill(kBad);
  std::uint8_t value = 0;
  for (char c = 'A'; c <= 'Z'; ++c) kinds[static_cast<unsigned char>(c)] = value++;
  for (char c = 'a'; c <= 'z'; ++c) kinds[static_cast<unsigned char>(c)] = value++;
  for (char c = '0'; c <= '9'; ++c) kinds[static_cast<unsigned char>(c)] = value++;
  kinds['+'] = value++;
  kinds['/'] = value;
  for (const unsigned char c : {'\t', '\n', '\r', ' '}) kinds[c] = kSkipped;
  kinds['='] = kEnd;
  return kinds;
}();

std::uint8_t kind_of(char c) { return kByteKinds[static_cast<unsigned char>(c)]; }

// Writes the three bytes of a whole group of four symbols; returns where the next one goes.
std::uint8_t* put_group(std::uint8_t* out, std::uint32_t group) {
  out[0] = static_cast<std::uint8_t>(group >> 16);
  out[1] = static_cast<std::uint8_t>(group >> 8);
  out[2] = static_cast<std::uint8_t>(group);
  return out + 3;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decode_update_chunk(std::string_view data) {
  // Never more than three bytes per four symbols, and a last group of two or three symbols
  // gives fewer; so the buffer is written in place and only cut to length at the end.
  std::vector<std::uint8_t> bytes(data.size() / 4 * 3 + 3);
  std::uint8_t* out = bytes.data();
  const char* in = data.data();
  const char* const end = in + data.size();
  std::uint32_t group = 0;  // the symbols of the group being read, six bits each
  int symbols = 0;          // how many of them, 0 to 3
  while (in != end) {
    // Whole groups of plain symbols, the bulk of any chunk, go a block or four at a time.
    if (symbols == 0) {
      const std::size_t blocks = decode_symbol_blocks(std::string_view(in, static_cast<std::size_t>(end - in)),
                                                      std::span(out, bytes.data() + bytes.size()));
      in += blocks * 32;
      out += blocks * 24;
      while (end - in >= 4) {
        const std::uint32_t a = kind_of(in[0]), b = kind_of(in[1]), c = kind_of(in[2]), d = kind_of(in[3]);
        if ((a | b | c | d) & kNotASymbol) break;
        out = put_group(out, a << 18 | b << 12 | c << 6 | d);
        in += 4;
      }
      if (in == end) break;
    }
    const std::uint8_t kind = kind_of(*in++);
    if (kind == kSkipped) continue;
    if (kind == kEnd) break;
    if (kind == kBad) return std::nullopt;
    group = group << 6 | kind;
    if (++symbols == 4) {
      out = put_group(out, group);
      group = 0;
      symbols = 0;
    }
  }
  // A last group keeps its whole bytes; the bits left over are dropped unchecked.
  if (symbols == 2) {
    *out++ = static_cast<std::uint8_t>(group >> 4);
  } else if (symbols == 3) {
    *out++ = static_cast<std::uint8_t>(group >> 10);
    *out++ = static_cast<std::uint8_t>(group >> 2);
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}
