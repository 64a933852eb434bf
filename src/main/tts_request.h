#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The longest text spoken, in Unicode scalar values.
inline constexpr std::size_t kTtsTextLimit = 400;

// The first `limit` scalar values of a UTF-8 text (all of it when it is shorter).
std::string_view cut_to_scalar_values(std::string_view utf8, std::size_t limit);

// True for a text that is empty or holds only characters with the White_Space property.
bool is_blank_text(std::string_view utf8);

// The language value L: `lang` up to its first "-" or "_"; all of it without either.
std::string_view tts_language_value(std::string_view lang);

// The speech tool's arguments: "-r" R, then "-l" L when a language was given, then "--"
// so that a text beginning with "-" is never read as an option, then the text as it is.
std::vector<std::string> tts_speak_arguments(int rate_value, std::optional<std::string_view> language,
                                             std::string_view text);
