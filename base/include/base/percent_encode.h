#pragma once

#include <string>
#include <string_view>

namespace base {

// The percent-encode sets of the URL Standard. Every set holds the C0 controls and
// every byte above 0x7E.
enum class PercentEncodeSet {
  kC0Control,
  kFragment,
  kQuery,
  kSpecialQuery,
  kPath,
  kUserinfo,
  kComponent,
};

// Appends the bytes to out, each byte of the set written as "%XX" (upper-case hex).
// The bytes are taken as UTF-8, so every byte above 0x7E is encoded.
void append_percent_encoded(std::string& out, std::string_view bytes, PercentEncodeSet set);
std::string percent_encode(std::string_view bytes, PercentEncodeSet set);

// Replaces each "%" followed by two hex digits with the byte they name; any other
// "%" stays as it is.
std::string percent_decode(std::string_view input);

}  // namespace base
