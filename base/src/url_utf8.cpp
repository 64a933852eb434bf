/*
 * Checks and repairs UTF-8 with one shared step, sequence_at, which judges the sequence at an
 * offset and says how far to move on. Validation stops at the first bad sequence, while repair
 * goes on to the end. The step is at least one byte long, so both loops finish.
 */
#include "url_utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace base {
namespace {

struct Sequence {
  std::size_t length;  // of the whole sequence, or of the maximal subpart when ill-formed
  bool valid;
};

// Examines the sequence that starts at bytes[at].
Sequence sequence_at(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return {1, true};
  std::size_t continuation = 0;
  // These bounds apply to the second byte only. E0 and F0 raise the lower one against overlong
  // forms, ED lowers the upper one against surrogates, and F4 does so to stop at U+10FFFF.
  unsigned char lower = 0x80, upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuation = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuation = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuation = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    return {1, false};
  }
  for (std::size_t i = 1; i <= continuation; ++i) {
    if (at + i >= bytes.size()) return {i, false};
    const auto byte = static_cast<unsigned char>(bytes[at + i]);
    // The failing byte is not counted, so it is examined again as a lead: E2 82 41 gives length 2,
    // then "A".
    if (byte < lower || byte > upper) return {i, false};
    lower = 0x80;
    upper = 0xBF;
  }
  return {continuation + 1, true};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t at = 0;
  // ASCII eight bytes at a time, the common case.
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    // The block with a high bit is left unconsumed for the loop below.
    if (word & 0x8080808080808080u) break;
  }
  while (at < bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const Sequence sequence = sequence_at(bytes, at);
    if (!sequence.valid) return false;
    at += sequence.length;
  }
  return true;
}

void append_utf8_repaired(std::string& out, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const Sequence sequence = sequence_at(bytes, at);
    if (sequence.valid) {
      out.append(bytes.substr(at, sequence.length));
    } else {
      out.append(kReplacementCharacter);
    }
    at += sequence.length;
  }
}

}  // namespace base
