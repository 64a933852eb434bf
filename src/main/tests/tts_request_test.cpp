#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "main/tts_rate.h"
#include "main/tts_request.h"

namespace {

TEST(TtsRateValue, MapsTheRateOntoTheToolsScaleInSinglePrecision) {
  struct Case {
    float rate;
    int value;
  };
  const Case cases[] = {
      {1.0f, 0},     {0.5f, -50},   {1.5f, 50},    {2.0f, 100},   {5.0f, 100},
      {0.1f, -90},   {0.0f, -90},   {-3.0f, -90},  {0.05f, -90},  {1.25f, 25},
      {0.985f, -1},  {1.005f, 0},   {1.994f, 99},  {1.996f, 100}, {0.125f, -88},
      {std::numeric_limits<float>::infinity(), 100},
      {-std::numeric_limits<float>::infinity(), -90},
      {std::numeric_limits<float>::quiet_NaN(), -90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(tts_rate_value(c.rate), c.value);
  }
}

TEST(TtsRateValue, RoundsHalvesAwayFromZero) {
  // 1.125 and 0.875 are exact in single precision: z is exactly 12.5 and -12.5.
  EXPECT_EQ(tts_rate_value(1.125f), 13);
  EXPECT_EQ(tts_rate_value(0.875f), -13);
}

TEST(TtsLanguageValue, TakesThePartBeforeTheFirstDashOrUnderscore) {
  struct Case {
    std::string lang;
    std::string value;
  };
  const Case cases[] = {
      {"fa-IR", "fa"}, {"en_US", "en"}, {"fa", "fa"},       {"", ""},
      {"-IR", ""},     {"_x", ""},      {"zh_Hant-TW", "zh"}, {"sr-Latn_RS", "sr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    EXPECT_EQ(tts_language_value(c.lang), c.value);
  }
}

TEST(CutToScalarValues, CountsScalarValuesNotBytes) {
  const std::string persian(500, 'a');
  EXPECT_EQ(cut_to_scalar_values(persian, kTtsTextLimit).size(), 400u);

  std::string mixed;
  for (int i = 0; i < 250; ++i) mixed += "س\U0001F600";  // two bytes, then four bytes
  const std::string_view cut = cut_to_scalar_values(mixed, kTtsTextLimit);
  EXPECT_EQ(cut.size(), 200u * 6u);
  EXPECT_EQ(cut, std::string_view(mixed).substr(0, 1200));

  EXPECT_EQ(cut_to_scalar_values("short", kTtsTextLimit), "short");
  EXPECT_EQ(cut_to_scalar_values("", kTtsTextLimit), "");
  EXPECT_EQ(cut_to_scalar_values("\U0001F600\U0001F600", 1), "\U0001F600");
}

TEST(IsBlankText, IsTrueOnlyForWhiteSpace) {
  EXPECT_TRUE(is_blank_text(""));
  EXPECT_TRUE(is_blank_text(" \t\r\n "));
  EXPECT_TRUE(is_blank_text("\u00A0\u2003\u3000"));
  EXPECT_FALSE(is_blank_text("  سلام  "));
  EXPECT_FALSE(is_blank_text("-"));
}

TEST(TtsSpeakArguments, PutsTheOptionsThenTheMarkerThenTheTextAsItIs) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(tts_speak_arguments(0, std::nullopt, "hello"), (Args{"-r", "0", "--", "hello"}));
  EXPECT_EQ(tts_speak_arguments(-50, "fa-IR", "سلام"), (Args{"-r", "-50", "-l", "fa", "--", "سلام"}));
  EXPECT_EQ(tts_speak_arguments(100, "", "  x"), (Args{"-r", "100", "-l", "", "--", "  x"}));
  EXPECT_EQ(tts_speak_arguments(-90, "-IR", "-w"), (Args{"-r", "-90", "-l", "", "--", "-w"}));
}

}  // namespace
