#include "base/percent_encode.h"

#include <array>
#include <cstdint>

#include "url_ascii.h"

namespace base {
namespace {

struct SetDefinition {
  PercentEncodeSet set;
  PercentEncodeSet builds_on;  // the set itself for the C0 control set
  std::string_view adds;
};

constexpr std::array<SetDefinition, 7> kSetDefinitions = {{
    {PercentEncodeSet::kC0Control, PercentEncodeSet::kC0Control, ""},
    {PercentEncodeSet::kFragment, PercentEncodeSet::kC0Control, " \"<>`"},
    {PercentEncodeSet::kQuery, PercentEncodeSet::kC0Control, " \"#<>"},
    {PercentEncodeSet::kSpecialQuery, PercentEncodeSet::kQuery, "'"},
    {PercentEncodeSet::kPath, PercentEncodeSet::kQuery, "?^`{}"},
    {PercentEncodeSet::kUserinfo, PercentEncodeSet::kPath, "/:;=@[\\]|"},
    {PercentEncodeSet::kComponent, PercentEncodeSet::kUserinfo, "$%&+,"},
}};

constexpr std::uint8_t bit_of(PercentEncodeSet set) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(set));
}

// Bit n of an entry is set when the byte belongs to the set with enumerator value n.
// Definitions come after the set they build on, so one pass fills the table.
constexpr std::array<std::uint8_t, 256> build_set_table() {
  std::array<std::uint8_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    if (byte < 0x20 || byte > 0x7E) table[byte] = bit_of(PercentEncodeSet::kC0Control);
  }
  for (const SetDefinition& definition : kSetDefinitions) {
    for (std::uint8_t& entry : table) {
      if (entry & bit_of(definition.builds_on)) entry |= bit_of(definition.set);
    }
    for (const char c : definition.adds) table[static_cast<unsigned char>(c)] |= bit_of(definition.set);
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kSetTable = build_set_table();

constexpr bool in_set(unsigned char byte, PercentEncodeSet set) { return kSetTable[byte] & bit_of(set); }

}  // namespace

void append_percent_encoded(std::string& out, std::string_view bytes, PercentEncodeSet set) {
  // Runs of bytes outside the set are copied whole.
  std::size_t run_begin = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!in_set(byte, set)) continue;
    out.append(bytes.data() + run_begin, i - run_begin);
    const char encoded[3] = {'%', kUpperHexDigits[byte >> 4], kUpperHexDigits[byte & 0xF]};
    out.append(encoded, 3);
    run_begin = i + 1;
  }
  out.append(bytes.data() + run_begin, bytes.size() - run_begin);
}

std::string percent_encode(std::string_view bytes, PercentEncodeSet set) {
  std::string out;
  out.reserve(bytes.size());
  append_percent_encoded(out, bytes, set);
  return out;
}

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '%' && i + 2 < input.size() && is_ascii_hex_digit(input[i + 1]) &&
        is_ascii_hex_digit(input[i + 2])) {
      out += static_cast<char>(hex_digit_value(input[i + 1]) * 16 + hex_digit_value(input[i + 2]));
      i += 2;
    } else {
      out += input[i];
    }
  }
  return out;
}

}  // namespace base
