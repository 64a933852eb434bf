#include "main/tts_request.h"

#include "base/text.h"

std::string_view cut_to_scalar_values(std::string_view utf8, std::size_t limit) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const bool starts_scalar = (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80;
    if (starts_scalar && seen++ == limit) return utf8.substr(0, at);
  }
  return utf8;
}

bool is_blank_text(std::string_view utf8) { return base::trim_white_space(utf8).empty(); }

std::string_view tts_language_value(std::string_view lang) {
  return lang.substr(0, lang.find_first_of("-_"));
}

std::vector<std::string> tts_speak_arguments(int rate_value, std::optional<std::string_view> language,
                                             std::string_view text) {
  std::vector<std::string> args{"-r", std::to_string(rate_value)};
  if (language) {
    args.emplace_back("-l");
    args.emplace_back(tts_language_value(*language));
  }
  args.emplace_back("--");
  args.emplace_back(text);
  return args;
}
