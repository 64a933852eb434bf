// The text helpers: white-space trimming and splitting, lossy UTF-8, the quoted string form
// and HTML escaping, each with the simple properties that its callers rely on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "fuzz_input.h"

namespace {

// Compares addresses, not contents: equal text in another buffer does not count as inside. An
// empty part at the very end of `whole` does.
bool is_inside(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or nothing:
// no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<std::size_t> utf8_sequence_length(std::string_view text) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
  // tests below.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // The text must not be empty, as its first byte is read unchecked; is_valid_utf8 calls this only
  // while bytes remain.
  const std::uint8_t first = byte(0);
  std::size_t length = 0;
  // The range allowed for the second byte only. Four lead bytes narrow it; any later byte may be
  // anything from 0x80 to 0xBF.
  std::uint8_t low = 0x80, high = 0xBF;
  if (first < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the refusal, as do
  // stray continuation bytes.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    // E0 9F BF would be U+07FF, which fits in two bytes.
    if (first == 0xE0) low = 0xA0;
    // ED A0 80 would be U+D800, the first surrogate.
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    // F0 8F BF BF would be U+FFFF, which fits in three bytes.
    if (first == 0xF0) low = 0x90;
    // F4 90 80 80 would be U+110000, one past the last code point.
    if (first == 0xF4) high = 0x8F;
  } else {
    return std::nullopt;
  }
  // The size is tested first, so that a sequence cut off by the end of the text is refused before
  // its missing bytes are read.
  if (text.size() < length || byte(1) < low || byte(1) > high) return std::nullopt;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return std::nullopt;
  }
  return length;
}

bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    auto length = utf8_sequence_length(text);
    if (!length) return false;
    text.remove_prefix(*length);
  }
  return true;
}

// Writes the code point in the shortest form: 0x20AC gives E2 82 AC. Surrogates and values above
// 0x10FFFF are encoded without complaint; the bytes are then not valid UTF-8 and cannot equal the
// lossy text they are compared with.
void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The text a script engine reads from the quoted form, or nothing for an escape the form never writes.
std::optional<std::string> unquote(std::string_view quoted) {
  // The size test keeps a lone quote from serving as both the opening and the closing one.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  const std::string_view inner = quoted.substr(1, quoted.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    const auto byte = static_cast<std::uint8_t>(c);
    // These must appear escaped, so a raw one means that the literal would end early or hold a
    // control character.
    if (c == '"' || byte < 0x20 || byte == 0x7F) return std::nullopt;
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // A backslash in last place has escaped the closing quote, so the literal never ends.
    if (++i == inner.size()) return std::nullopt;
    switch (inner[i]) {
      case '0': out.push_back('\0'); break;
      case 't': out.push_back('\t'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case '\\': out.push_back('\\'); break;
      case '"': out.push_back('"'); break;
      case 'u': {
        const auto close = inner.find('}', i);
        // With "{" found right after the "u", `close` is at least i + 2, so the length taken below
        // cannot wrap around. For "u{1f}" it is i + 4, which leaves two digits.
        if (i + 1 >= inner.size() || inner[i + 1] != '{' || close == std::string_view::npos) return std::nullopt;
        const std::string digits(inner.substr(i + 2, close - i - 2));
        // At most six hex digits, so stoul neither throws nor exceeds 32 bits. Upper-case digits
        // are refused.
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789abcdef") != std::string::npos)
          return std::nullopt;
        append_utf8(out, static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
        // Leaves `i` on the brace; the loop's own increment steps past it.
        i = close;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

// A raw "<", ">" or quote fails at once, while "&" passes only as the start of one of four
// entities. A numeric reference such as "&#39;" therefore fails too.
bool is_html_safe(std::string_view escaped) {
  for (std::size_t at = escaped.find_first_of("<>\"&"); at != std::string_view::npos;
       at = escaped.find_first_of("<>\"&", at + 1)) {
    if (escaped[at] != '&') return false;
    const std::string_view rest = escaped.substr(at);
    if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;") &&
        !rest.starts_with("&quot;"))
      return false;
  }
  return true;
}

void check_white_space(std::string_view text) {
  const std::string_view trimmed = base::trim_white_space(text);
  // An empty result is exempt, since its pointer need not point into the text.
  fuzz::require(trimmed.empty() || is_inside(trimmed, text), "the trimmed text lies inside the text");
  fuzz::require(base::trim_white_space(trimmed) == trimmed, "trimming twice changes nothing");
  for (std::string_view word : base::split_white_space(text)) {
    fuzz::require(!word.empty() && is_inside(word, text), "a word is non-empty and lies inside the text");
    fuzz::require(base::trim_white_space(word) == word, "a word has no white space at its ends");
    // Splitting a word again must give that same word alone; two parts would mean that a separator
    // was left within it.
    const auto again = base::split_white_space(word);
    fuzz::require(again.size() == 1 && again.front() == word, "a word has no white space inside");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  check_white_space(text);

  const std::string lossy = base::decode_utf8_lossy(text);
  fuzz::require(is_valid_utf8(lossy), "lossy decoding gives valid UTF-8");
  if (is_valid_utf8(text)) fuzz::require(lossy == text, "lossy decoding keeps valid UTF-8 as it is");

  const std::string quoted = base::quoted_string_form(text);
  fuzz::require(is_valid_utf8(quoted), "the quoted form is valid UTF-8");
  const auto unquoted = unquote(quoted);
  fuzz::require(unquoted.has_value(), "the quoted form is one string literal of known escapes");
  // Built from the raw text but compared with the lossy one, so malformed bytes must be replaced
  // alike by both helpers. The check before it aborts on an empty optional, which makes the
  // dereference valid.
  fuzz::require(*unquoted == lossy, "the quoted form reads back as the lossy text");

  fuzz::require(is_html_safe(base::escape_html(text)), "escaped HTML has no markup character unescaped");
  return 0;
}
