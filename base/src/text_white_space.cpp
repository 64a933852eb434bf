#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "base/text.h"

namespace base {
namespace {

const std::uint8_t* as_bytes(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

bool is_white_space(UChar32 c) { return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }

// Length of the white space character that starts at `at`, or 0.
std::size_t white_space_at(std::string_view text, std::size_t at) {
  auto index = static_cast<std::int32_t>(at);
  UChar32 c;
  U8_NEXT(as_bytes(text), index, static_cast<std::int32_t>(text.size()), c);
  return is_white_space(c) ? static_cast<std::size_t>(index) - at : 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view utf8) {
  std::size_t begin = 0;
  while (begin < utf8.size()) {
    const std::size_t length = white_space_at(utf8, begin);
    if (length == 0) break;
    begin += length;
  }
  auto end = static_cast<std::int32_t>(utf8.size());
  while (static_cast<std::size_t>(end) > begin) {
    auto index = end;
    UChar32 c;
    U8_PREV(as_bytes(utf8), static_cast<std::int32_t>(begin), index, c);
    if (!is_white_space(c)) break;
    end = index;
  }
  return utf8.substr(begin, static_cast<std::size_t>(end) - begin);
}

std::vector<std::string_view> split_white_space(std::string_view utf8) {
  std::vector<std::string_view> pieces;
  std::size_t piece_begin = 0;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t length = white_space_at(utf8, at);
    if (length == 0) {
      auto index = static_cast<std::int32_t>(at);
      U8_FWD_1(as_bytes(utf8), index, static_cast<std::int32_t>(utf8.size()));
      at = static_cast<std::size_t>(index);
      continue;
    }
    if (at > piece_begin) pieces.push_back(utf8.substr(piece_begin, at - piece_begin));
    at += length;
    piece_begin = at;
  }
  if (at > piece_begin) pieces.push_back(utf8.substr(piece_begin, at - piece_begin));
  return pieces;
}

}  // namespace base
