// The update chunk decoder: an accepted chunk gives exactly the whole bytes that its symbols
// before the first "=" hold, and those bytes encode and decode back to themselves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "main/update_chunk_decoder.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Without a "=" the whole chunk is counted, as substr cuts npos to the length. Characters outside
// the alphabet are passed over and do not end the count.
std::size_t symbols_before_padding(std::string_view chunk) {
  std::size_t count = 0;
  for (char c : chunk.substr(0, chunk.find('='))) {
    if (kAlphabet.find(c) != std::string_view::npos) ++count;
  }
  return count;
}

// Base64 with padding. The byte 0x4D gives 19 ("T") and leaves two bits, which shifted left by
// four give 16 ("Q"); padding completes "TQ==". Bits already written drift off the top of `bits`
// and are masked away.
std::string encode(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (std::uint8_t byte : bytes) {
    bits = (bits << 8) | byte;
    count += 8;
    while (count >= 6) {
      count -= 6;
      out.push_back(kAlphabet[(bits >> count) & 0x3F]);
    }
  }
  if (count > 0) out.push_back(kAlphabet[(bits << (6 - count)) & 0x3F]);
  while (out.size() % 4 != 0) out.push_back('=');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view chunk = fuzz::as_text(data, size);
  auto bytes = decode_update_chunk(chunk);
  // Refusing a chunk is a valid outcome, not a finding.
  if (!bytes) return 0;
  // The division rounds down: three symbols hold 18 bits, so two bytes, and a single symbol gives
  // none.
  fuzz::require(bytes->size() == symbols_before_padding(chunk) * 6 / 8,
                "a chunk gives the whole bytes of its symbols, no more, no fewer");
  auto again = decode_update_chunk(encode(*bytes));
  fuzz::require(again.has_value() && *again == *bytes, "decoded bytes encode and decode back to themselves");
  return 0;
}
