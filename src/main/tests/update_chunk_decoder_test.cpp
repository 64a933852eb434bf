// The table decoder against a plain one that follows the chunk rules symbol by symbol:
// the same bytes, or the same refusal, for every input.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "main/update_chunk_decoder.h"

namespace {

// The rules as they read: a 16-bit accumulator and a count of pending bits.
std::optional<std::vector<std::uint8_t>> reference_decode(std::string_view data) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t accumulator = 0;
  int pending_bits = 0;
  for (const unsigned char c : data) {
    if (c == '=') break;
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') continue;
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '+') value = 62;
    if (c == '/') value = 63;
    if (value < 0) return std::nullopt;
    accumulator = (accumulator * 64 + static_cast<std::uint32_t>(value)) % 65536;
    if (pending_bits < 2) {
      pending_bits += 6;
    } else {
      pending_bits -= 2;
      bytes.push_back(static_cast<std::uint8_t>((accumulator >> pending_bits) % 256));
    }
  }
  return bytes;
}

std::string hex(std::string_view data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : data) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

::testing::AssertionResult decodes_as_reference(std::string_view data) {
  const auto expected = reference_decode(data);
  const auto decoded = decode_update_chunk(data);
  if (decoded == expected) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << "input " << hex(data) << ": ";
  if (!expected || !decoded) return failure << (decoded ? "decoded, expected bad" : "bad, expected bytes");
  return failure << decoded->size() << " bytes, expected " << expected->size();
}

constexpr char kSymbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

TEST(UpdateChunkDecoderDifferential, EveryByteAloneAndAtEveryPlaceOfTwoGroups) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_TRUE(decodes_as_reference(one));
    for (std::size_t at = 0; at <= 12; ++at) {
      std::string text = "QUJDRUZHSUpL";  // three whole groups
      text.insert(at, one);
      EXPECT_TRUE(decodes_as_reference(text));
      EXPECT_TRUE(decodes_as_reference(text.substr(0, at + 1)));
    }
  }
}

// Long runs of symbols are decoded many at a time: every symbol at every place of a block,
// and every byte in and before every place of three blocks.
TEST(UpdateChunkDecoderDifferential, EveryByteAtEveryPlaceOfARunOfBlocks) {
  const std::string symbols = std::string(kSymbols) + kSymbols;
  for (std::size_t shift = 0; shift < 32; ++shift) {
    EXPECT_TRUE(decodes_as_reference(symbols.substr(shift) + symbols.substr(0, shift)));
  }
  const std::string run = symbols.substr(0, 96);
  for (int byte = 0; byte < 256; ++byte) {
    for (std::size_t at = 0; at < run.size(); ++at) {
      std::string replaced = run;
      replaced[at] = static_cast<char>(byte);
      EXPECT_TRUE(decodes_as_reference(replaced));
      EXPECT_TRUE(decodes_as_reference(run.substr(0, at) + static_cast<char>(byte) + run.substr(at)));
    }
  }
}

TEST(UpdateChunkDecoderDifferential, TrickyInputs) {
  const std::string tricky[] = {
      "",
      "=",
      "====",
      "QUJD====",
      "Q===QUJD",
      "QUJDQ",
      "QUJDQU",
      "QUJDQUI",
      "QUJDQUJD",
      "////",
      "AAAA",
      "+/+/+/+/+/",
      " QUJD",
      "Q UJD",
      "QU JD",
      "QUJ D",
      "QUJD ",
      "\t\n\r QUJD\t\n\r ",
      "Q\nU\nJ\nD\nR\nU\nZ\nH",
      "QUJD\r\nQUJD\r\nQUJ",
      "QUJD=QUJD",
      "QUJD=\x80\xff-_",
      "QU=JD",
      std::string("QU\0JD", 5),
      std::string("QUJD\0", 5),
      "QUJD\v",
      "QUJD\f",
      "QUJD-",
      "QUJD_",
      "QUJD.",
      "QUJD\x7f",
      "QUJD\xc3\xa9",
      "\xef\xbb\xbfQUJD",
      std::string(4096, 'A') + "QUJ",
      std::string(4096, 'A') + " " + std::string(3, 'B'),
      std::string(4095, 'A') + "=" + std::string(10, '!'),
      std::string(4097, 'A') + "-",
      std::string(64, ' ') + "QQ",
  };
  for (const std::string& text : tricky) EXPECT_TRUE(decodes_as_reference(text));
}

TEST(UpdateChunkDecoderDifferential, RandomTextsOfMostlySymbols) {
  std::mt19937 random(20240611);
  // Mostly symbols, some blanks, now and then an "=" or a byte that is no symbol.
  const std::string rare = "=-_.,;!\v\f\x01\x7f\x80\xc3\xa9\xff";
  std::uniform_int_distribution<int> roll(0, 999);
  std::uniform_int_distribution<std::size_t> symbol(0, 63), blank(0, 3), other(0, rare.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 300);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const std::size_t size = length(random);
    for (std::size_t i = 0; i < size; ++i) {
      const int r = roll(random);
      if (r < 900) text.push_back(kSymbols[symbol(random)]);
      else if (r < 990) text.push_back("\t\n\r "[blank(random)]);
      else text.push_back(rare[other(random)]);
    }
    ASSERT_TRUE(decodes_as_reference(text));
  }
}

TEST(UpdateChunkDecoderDifferential, RandomBytes) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> length(0, 16);
  for (int round = 0; round < 20000; ++round) {
    std::string text(length(random), '\0');
    for (char& c : text) c = static_cast<char>(byte(random));
    ASSERT_TRUE(decodes_as_reference(text));
  }
}

TEST(UpdateChunkDecoderDifferential, ChunkOfAMebibyteWithLineBreaks) {
  std::mt19937 random(5);
  std::uniform_int_distribution<std::size_t> symbol(0, 63);
  std::string text;
  while (text.size() < 1024 * 1024) {
    text.push_back(kSymbols[symbol(random)]);
    if (text.size() % 78 == 76) text.append("\r\n");
  }
  EXPECT_TRUE(decodes_as_reference(text));
  EXPECT_TRUE(decodes_as_reference(text.substr(0, text.size() - 1)));
}

}  // namespace
