#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/url.h"

namespace {

using namespace std::string_literals;

constexpr std::size_t kOneMegabyte = 1 << 20;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(UrlHostileInput, ReadsIllFormedUtf8AsReplacementCharacters) {
  constexpr std::string_view kReplacement = "%EF%BF%BD";
  const std::pair<std::string, std::string> cases[] = {
      {"\xFF", repeated(kReplacement, 1)},
      {"\xC3", repeated(kReplacement, 1)},
      {"\xE2\x82", repeated(kReplacement, 1)},
      {"\xED\xA0\x80", repeated(kReplacement, 3)},
      {"\xC0\xAF", repeated(kReplacement, 2)},
      {"\xF4\x90\x80\x80", repeated(kReplacement, 4)},
      {"\xF0\x9F\x98", repeated(kReplacement, 1)},
      {"a\xE2\x82\xAC" "b", "a%E2%82%ACb"},
      {"\xE2\x82\xAC\xFF\xE2\x82\xAC", "%E2%82%AC" + std::string(kReplacement) + "%E2%82%AC"},
      // A tab inside a broken sequence does not mend it: decoding comes first.
      {"\xE2\t\x82\xAC", repeated(kReplacement, 3)},
  };
  for (const auto& [bytes, encoded] : cases) {
    SCOPED_TRACE(encoded);
    const auto url = base::parse_url("https://example.com/" + bytes + "?" + bytes + "#" + bytes);
    ASSERT_TRUE(url.has_value()) << url.error();
    EXPECT_EQ(url->pathname(), "/" + encoded);
    EXPECT_EQ(url->search(), "?" + encoded);
    EXPECT_EQ(url->hash(), "#" + encoded);
  }
}

TEST(UrlHostileInput, EncodesOrRefusesNulBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://example.com/a\0b?c\0d#e\0f"s, "https://example.com/a%00b?c%00d#e%00f"},
      {"\0\0https://example.com/\0"s, "https://example.com/"},
      {"foo:a\0b"s, "foo:a%00b"},
      {"https://exa\0mple.com/"s, ""},
      {"foo://a\0b/"s, ""},
      {"http://a:8\0/"s, ""},
  };
  for (const auto& [input, href] : cases) {
    SCOPED_TRACE(href);
    const auto url = base::parse_url(input);
    if (href.empty()) {
      EXPECT_FALSE(url.has_value());
    } else {
      ASSERT_TRUE(url.has_value()) << url.error();
      EXPECT_EQ(url->href(), href);
    }
  }
}

TEST(UrlHostileInput, ParsesMegabyteComponents) {
  const std::string long_path = repeated("a", kOneMegabyte);
  const auto path = base::parse_url("https://example.com/" + long_path);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->pathname(), "/" + long_path);

  const auto spaces = base::parse_url("https://example.com/?" + repeated(" ", kOneMegabyte) + "x");
  ASSERT_TRUE(spaces.has_value());
  EXPECT_EQ(spaces->search(), "?" + repeated("%20", kOneMegabyte) + "x");

  const std::string long_label = repeated("b", kOneMegabyte);
  const auto host = base::parse_url("https://" + long_label + ".example/");
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(host->hostname(), long_label + ".example");

  const auto dots = base::parse_url("https://a/" + repeated("../", kOneMegabyte / 3) + "x");
  ASSERT_TRUE(dots.has_value());
  EXPECT_EQ(dots->href(), "https://a/x");

  const auto segments = base::parse_url("foo:/" + repeated("s/", kOneMegabyte / 2));
  ASSERT_TRUE(segments.has_value());
  EXPECT_EQ(segments->pathname().size(), kOneMegabyte + 1);

  const auto port = base::parse_url("http://a:" + repeated("0", kOneMegabyte) + "80/");
  ASSERT_TRUE(port.has_value());
  EXPECT_EQ(port->href(), "http://a/");
}

TEST(UrlHostileInput, RefusesMegabyteInvalidParts) {
  const std::string cases[] = {
      "http://a:" + repeated("9", kOneMegabyte) + "/",
      "http://" + repeated("1.", kOneMegabyte / 2) + "/",
      "http://" + repeated("9", kOneMegabyte) + "/",
      "http://[" + repeated("1:", kOneMegabyte / 2) + "]/",
      "https://" + repeated("@", kOneMegabyte),
      repeated("a", kOneMegabyte),
  };
  for (const std::string& input : cases) {
    SCOPED_TRACE(input.substr(0, 24));
    const auto url = base::parse_url(input);
    ASSERT_FALSE(url.has_value());
    EXPECT_FALSE(url.error().empty());
  }
}

TEST(UrlHostileInput, RefusesInternationalLabelsTooLongToEncode) {
  const auto moderate = base::parse_url("https://" + repeated("\xC3\xA9", 500) + ".example/");
  ASSERT_TRUE(moderate.has_value()) << moderate.error();
  EXPECT_TRUE(moderate->hostname().starts_with("xn--"));
  EXPECT_TRUE(moderate->hostname().ends_with(".example"));

  const auto huge = base::parse_url("https://" + repeated("\xC3\xA9", kOneMegabyte / 2) + ".example/");
  ASSERT_FALSE(huge.has_value());
  EXPECT_EQ(huge.error(), "international domain name too long");
}

}  // namespace
