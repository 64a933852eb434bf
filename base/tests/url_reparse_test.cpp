/*
 * Feeds pseudo-random addresses to the URL parser and checks that whatever it accepts is stable:
 * parsing the written-out href again must succeed and give the same href and origin. One test
 * parses inputs alone, the other resolves them against a base. Each starts its own Sequence from
 * the same seed, so a failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/url.h"

namespace {

// Pieces that steer the parser into its many states, joined at random.
constexpr std::string_view kPieces[] = {
    "a", "B", "1", "09", "0x1F", "255", ".", "..", "%2e", "%2E%2e", "%41", "%", "%zz", "%FF", ":", "/", "//", "\\",
    "?", "#", "@", "[", "]", "[::1]", "::", " ", "\t", "\n", std::string_view("\0", 1), "\x01", "\x7F", "C|", "c:",
    "\xC3\xA9", "\xC3\x9F", "\xD8\xA7", "\xE2\x80\x8D", "\xFF", "\xE2\x82", "xn--", "xn--n3h", "localhost", "'", "\"",
    "<", "^", "`", "{", "|", "~", "&", "=", "+",
};

constexpr std::string_view kSchemes[] = {"", "http:", "https:", "HTTP://", "file:", "file:///", "ws:", "ftp://",
                                         "foo:", "foo://", "web+demo:/", "blob:", "data:", "a:"};

// A fixed linear congruential sequence, so every run checks the same inputs.
class Sequence {
 public:
  std::size_t next(std::size_t bound) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    // The low bits of such a sequence repeat after short periods, so the low 33 are dropped and 31
    // remain. The result lies in 0 to bound - 1, and bound must not be zero.
    return static_cast<std::size_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_ = 0x2545F4914F6CDD1Du;
};

std::string generated_input(Sequence& sequence) {
  std::string input(kSchemes[sequence.next(std::size(kSchemes))]);
  // Draws 0 to 11 pieces, so an input can be a scheme alone or even empty.
  for (std::size_t pieces = sequence.next(12); pieces > 0; --pieces) input += kPieces[sequence.next(std::size(kPieces))];
  return input;
}

// What the parser writes out must read back as itself.
void expect_reads_back(const base::Url& url, std::string_view input) {
  const auto again = base::parse_url(url.href());
  // Must come before again is dereferenced. PrintToString escapes control bytes, which keeps the
  // failing input readable.
  ASSERT_TRUE(again.has_value()) << "input " << testing::PrintToString(std::string(input)) << " gave " << url.href()
                                 << ", which fails: " << again.error();
  ASSERT_EQ(again->href(), url.href()) << "input " << testing::PrintToString(std::string(input));
  ASSERT_EQ(again->origin(), url.origin());
}

constexpr int kRounds = 20000;

TEST(UrlReparse, WrittenOutAddressesParseBackToThemselves) {
  Sequence sequence;
  int parsed = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string input = generated_input(sequence);
    const auto url = base::parse_url(input);
    // A refused input is no failure here; the count after the loop guards against a run that
    // refuses nearly everything.
    if (!url) continue;
    ++parsed;
    // A fatal assertion in the helper leaves only the helper. This wrapper ends the test too, so
    // it stops at the first bad input.
    ASSERT_NO_FATAL_FAILURE(expect_reads_back(*url, input));
  }
  // The pieces are chosen so that a good share of the inputs are addresses.
  EXPECT_GT(parsed, kRounds / 4);
}

TEST(UrlReparse, AddressesResolvedAgainstABaseParseBackToThemselves) {
  const std::string_view bases[] = {"https://u:p@h.example:8/a/b?q#f", "file:///C:/a/b", "file://host/a/b",
                                    "foo://h/a/b?q", "foo:/a/b", "mailto:x"};
  Sequence sequence;
  for (int round = 0; round < kRounds; ++round) {
    const auto base_url = base::parse_url(bases[sequence.next(std::size(bases))]);
    // Every base must parse by itself, since it is dereferenced below.
    ASSERT_TRUE(base_url.has_value());
    const std::string input = generated_input(sequence);
    const auto url = base::parse_url(input, *base_url);
    if (url) {
      ASSERT_NO_FATAL_FAILURE(expect_reads_back(*url, input));
    }
  }
}

}  // namespace
