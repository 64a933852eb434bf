#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "net/private_folder.h"
#include "shared_signin/shared_record.h"
#include "shared_signin/signin_folder.h"
#include "url/unicode_text.h"

namespace shared_signin {
namespace {

constexpr char kStampFile[] = "signed-out-at";

// Opens the stamp file when it is a regular file, else -1. A symbolic link planted in
// its place is not followed, and a pipe is not waited on: the reader may be the
// user-interface thread, and the writer holds the device lock.
int open_stamp(const std::filesystem::path& folder, int flags) {
  int fd = ::open((folder / kStampFile).c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return fd;
  ::close(fd);
  return -1;
}

bool read_whole(int fd, std::string& text) {
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

void write_whole(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace

std::int64_t parse_signed_out_at(std::string_view text) {
  text = trim_unicode_white_space(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  // Parse the magnitude as unsigned so that the smallest value, whose magnitude has no
  // positive counterpart, still reads.
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (!negative) return magnitude <= kMax ? static_cast<std::int64_t>(magnitude) : 0;
  if (magnitude <= kMax) return -static_cast<std::int64_t>(magnitude);
  return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : 0;
}

std::int64_t read_signed_out_at(const std::filesystem::path& folder) {
  int fd = open_stamp(folder, O_RDONLY);
  if (fd < 0) return 0;
  std::string text;
  bool complete = read_whole(fd, text);
  ::close(fd);
  if (!complete || !is_valid_utf8(text)) return 0;
  return parse_signed_out_at(text);
}

std::int64_t next_signed_out_at(std::int64_t previous, std::int64_t now) {
  // Two's complement wrap: after the largest value, previous + 1 is the smallest.
  auto following = static_cast<std::int64_t>(static_cast<std::uint64_t>(previous) + 1u);
  return following > now ? following : now;
}

void advance_signed_out_at(const std::filesystem::path& folder) {
  if (!ensure_private_folder(folder)) return;
  std::int64_t stamp = next_signed_out_at(read_signed_out_at(folder), now_ms());
  int fd = open_stamp(folder, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return;
  write_whole(fd, std::to_string(stamp) + "\n");
  ::close(fd);
}

}  // namespace shared_signin
