#include "ipv6_address.h"

#include <optional>
#include <utility>

#include "url_ascii.h"

namespace base {
namespace {

constexpr char kInvalid[] = "invalid IPv6 address";

class Ipv6Parser {
 public:
  explicit Ipv6Parser(std::string_view input) : input_(input) {}

  std::expected<Ipv6Address, std::string> run() {
    if (at() == ':') {
      if (next() != ':') return std::unexpected(kInvalid);
      pointer_ += 2;
      compress_ = ++piece_index_;
    }
    while (at() != kEnd) {
      if (piece_index_ == 8) return std::unexpected(kInvalid);
      if (at() == ':') {
        if (compress_) return std::unexpected(kInvalid);
        ++pointer_;
        compress_ = ++piece_index_;
        continue;
      }
      int value = 0;
      std::size_t length = 0;
      while (length < 4 && is_ascii_hex_digit(at())) {
        value = value * 0x10 + hex_digit_value(at());
        ++pointer_;
        ++length;
      }
      if (at() == '.') {
        if (length == 0) return std::unexpected(kInvalid);
        pointer_ -= length;
        if (!parse_ipv4_tail()) return std::unexpected(kInvalid);
        break;
      }
      if (at() == ':') {
        ++pointer_;
        if (at() == kEnd) return std::unexpected(kInvalid);
      } else if (at() != kEnd) {
        return std::unexpected(kInvalid);
      }
      address_[piece_index_++] = static_cast<std::uint16_t>(value);
    }
    if (compress_) {
      std::size_t swaps = piece_index_ - *compress_;
      for (std::size_t index = 7; index != 0 && swaps > 0; --index, --swaps) {
        std::swap(address_[index], address_[*compress_ + swaps - 1]);
      }
    } else if (piece_index_ != 8) {
      return std::unexpected(kInvalid);
    }
    return address_;
  }

 private:
  static constexpr int kEnd = -1;

  int at() const { return pointer_ < input_.size() ? static_cast<unsigned char>(input_[pointer_]) : kEnd; }
  int next() const {
    return pointer_ + 1 < input_.size() ? static_cast<unsigned char>(input_[pointer_ + 1]) : kEnd;
  }

  // Four decimal parts fill the last two pieces.
  bool parse_ipv4_tail() {
    if (piece_index_ > 6) return false;
    int numbers_seen = 0;
    while (at() != kEnd) {
      if (numbers_seen > 0) {
        if (at() != '.' || numbers_seen >= 4) return false;
        ++pointer_;
      }
      if (!is_ascii_digit(at())) return false;
      std::optional<int> part;
      while (is_ascii_digit(at())) {
        const int digit = at() - '0';
        if (!part) {
          part = digit;
        } else if (*part == 0) {
          return false;
        } else {
          part = *part * 10 + digit;
        }
        if (*part > 255) return false;
        ++pointer_;
      }
      address_[piece_index_] = static_cast<std::uint16_t>(address_[piece_index_] * 0x100 + *part);
      ++numbers_seen;
      if (numbers_seen == 2 || numbers_seen == 4) ++piece_index_;
    }
    return numbers_seen == 4;
  }

  std::string_view input_;
  std::size_t pointer_ = 0;
  Ipv6Address address_{};
  std::size_t piece_index_ = 0;
  std::optional<std::size_t> compress_;
};

}  // namespace

std::expected<Ipv6Address, std::string> parse_ipv6(std::string_view input) { return Ipv6Parser(input).run(); }

std::string serialize_ipv6(const Ipv6Address& address) {
  // The first longest run of at least two zero pieces.
  std::size_t compress = address.size(), best_length = 1;
  for (std::size_t i = 0; i < address.size();) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < address.size() && address[end] == 0) ++end;
    if (end - i > best_length) {
      compress = i;
      best_length = end - i;
    }
    i = end;
  }
  std::string out;
  static constexpr char kLowerHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (i == compress) {
      out += i == 0 ? "::" : ":";
      i += best_length - 1;
      continue;
    }
    const std::uint16_t piece = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (piece >> shift) & 0xF;
      if (digit == 0 && !started && shift > 0) continue;
      started = true;
      out += kLowerHex[digit];
    }
    if (i != address.size() - 1) out += ':';
  }
  return out;
}

}  // namespace base
