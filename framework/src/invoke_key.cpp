#include "invoke_key.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace framework {

std::string new_invoke_key() {
  std::array<unsigned char, 16> bits{};
  std::size_t filled = 0;
  while (filled < bits.size()) {
    const ssize_t got = getrandom(bits.data() + filled, bits.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      std::fputs("cannot read random bits for the invoke key\n", stderr);
      std::abort();
    }
    filled += static_cast<std::size_t>(got);
  }
  constexpr char kDigits[] = "0123456789abcdef";
  std::string key;
  for (unsigned char byte : bits) {
    key += kDigits[byte >> 4];
    key += kDigits[byte & 0xf];
  }
  return key;
}

bool invoke_key_matches(std::string_view expected, std::string_view given) {
  if (expected.size() != given.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
  }
  return difference == 0;
}

}  // namespace framework
