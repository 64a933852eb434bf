#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>

#include "base/text.h"
#include "url_ascii.h"
#include "url_utf8.h"

namespace base {
namespace {

bool is_unprintable(UChar32 c) {
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    case U_SPACE_SEPARATOR:
      return c != U' ';
    default:
      return false;
  }
}

void append_code_point_escape(std::string& out, UChar32 c) {
  char escape[16];
  const int length = std::snprintf(escape, sizeof escape, "\\u{%x}", static_cast<unsigned>(c));
  out.append(escape, static_cast<std::size_t>(length));
}

}  // namespace

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_utf8_repaired(out, bytes);
  return out;
}

std::string quoted_string_form(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::string out;
  out.reserve(utf8.size() + 2);
  out.push_back('"');
  for (std::int32_t index = 0; index < length;) {
    const std::int32_t begin = index;
    UChar32 c;
    U8_NEXT(bytes, index, length, c);
    if (c < 0) {
      // Text that is not UTF-8 cannot be written as it is; it reads as U+FFFD.
      out.append(kReplacementCharacter);
      continue;
    }
    switch (c) {
      case 0:
        // "\0" before a digit would read as a legacy octal escape.
        if (index < length && is_ascii_digit(utf8[index])) {
          append_code_point_escape(out, c);
        } else {
          out.append("\\0");
        }
        continue;
      case U'\t':
        out.append("\\t");
        continue;
      case U'\n':
        out.append("\\n");
        continue;
      case U'\r':
        out.append("\\r");
        continue;
      case U'\\':
        out.append("\\\\");
        continue;
      case U'"':
        out.append("\\\"");
        continue;
      default:
        break;
    }
    if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || is_unprintable(c)) {
      append_code_point_escape(out, c);
    } else {
      out.append(utf8.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(index - begin)));
    }
  }
  out.push_back('"');
  return out;
}

std::string escape_html(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace base
