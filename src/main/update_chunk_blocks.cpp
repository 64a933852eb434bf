#include "main/update_chunk_blocks.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr std::size_t kBlockSymbols = 32;
constexpr std::size_t kBlockBytes = 24;
// Each block is stored as 32 bytes, of which the last 8 are overwritten by the next block.
constexpr std::size_t kStoreSlack = 8;

#if defined(__x86_64__)

__attribute__((target("avx2"))) __m256i in_range(__m256i c, char first, char last) {
  return _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8(static_cast<char>(first - 1))),
                          _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(last + 1)), c));
}

// `offset` where `in_class` is set, 0 elsewhere.
__attribute__((target("avx2"))) __m256i offset_where(__m256i in_class, int offset) {
  return _mm256_and_si256(in_class, _mm256_set1_epi8(static_cast<char>(offset)));
}

// Decodes `blocks` blocks, or those before the first that holds a byte that is no symbol.
// Bytes of 0x80 and above compare as negative, so no class takes them.
__attribute__((target("avx2"))) std::size_t decode_blocks_avx2(const char* in, std::size_t blocks,
                                                                std::uint8_t* out) {
  for (std::size_t block = 0; block < blocks; ++block) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + block * kBlockSymbols));
    const __m256i upper = in_range(c, 'A', 'Z');
    const __m256i lower = in_range(c, 'a', 'z');
    const __m256i digit = in_range(c, '0', '9');
    const __m256i plus = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('+'));
    const __m256i slash = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/'));
    const __m256i symbol =
        _mm256_or_si256(_mm256_or_si256(upper, lower), _mm256_or_si256(digit, _mm256_or_si256(plus, slash)));
    if (_mm256_movemask_epi8(symbol) != -1) return block;
    // Each symbol's value is its byte plus the offset of its class.
    __m256i offset = offset_where(upper, -'A');
    offset = _mm256_or_si256(offset, offset_where(lower, 26 - 'a'));
    offset = _mm256_or_si256(offset, offset_where(digit, 52 - '0'));
    offset = _mm256_or_si256(offset, offset_where(plus, 62 - '+'));
    offset = _mm256_or_si256(offset, offset_where(slash, 63 - '/'));
    const __m256i values = _mm256_add_epi8(c, offset);
    // Four values a b c d of six bits become a << 18 | b << 12 | c << 6 | d in each 32 bits:
    // first a * 64 + b and c * 64 + d in 16 bits each, then the first shifted by 12 plus the second.
    const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
    const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    // The three low bytes of each group, most significant first, twelve to each half ...
    const __m256i packed = _mm256_shuffle_epi8(
        groups, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,
                                 2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    // ... and the halves' twelve bytes joined.
    const __m256i joined = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + block * kBlockBytes), joined);
  }
  return blocks;
}

bool has_avx2() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

#endif

}  // namespace

std::size_t decode_symbol_blocks(std::string_view text, std::span<std::uint8_t> out) {
#if defined(__x86_64__)
  const std::size_t room = out.size() < kStoreSlack ? 0 : (out.size() - kStoreSlack) / kBlockBytes;
  const std::size_t blocks = std::min(text.size() / kBlockSymbols, room);
  if (blocks != 0 && has_avx2()) return decode_blocks_avx2(text.data(), blocks, out.data());
#else
  static_cast<void>(text);
  static_cast<void>(out);
#endif
  return 0;
}
