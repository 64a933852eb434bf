#include "url_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "base/percent_encode.h"
#include "host_parser.h"
#include "url_ascii.h"
#include "url_input_cleaning.h"
#include "url_scheme.h"

namespace base {
namespace {

constexpr int kEof = -1;
constexpr std::size_t kBeforeStart = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kNoSegment = std::numeric_limits<std::size_t>::max();

// A set of bytes that ends a run, looked up in one step.
class StopBytes {
 public:
  explicit constexpr StopBytes(std::string_view bytes) {
    for (const char c : bytes) stops_[static_cast<unsigned char>(c)] = true;
  }
  bool contains(char c) const { return stops_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> stops_{};
};

constexpr StopBytes kAuthorityStops("@/?#"), kSpecialAuthorityStops("@/?#\\");
constexpr StopBytes kHostStops(":/?#[]"), kSpecialHostStops(":/?#\\[]");
constexpr StopBytes kPathStops("/?#"), kSpecialPathStops("/?#\\");
constexpr StopBytes kOpaquePathStops("?# ");

enum class State {
  kSchemeStart,
  kScheme,
  kNoScheme,
  kSpecialRelativeOrAuthority,
  kPathOrAuthority,
  kRelative,
  kRelativeSlash,
  kSpecialAuthoritySlashes,
  kSpecialAuthorityIgnoreSlashes,
  kAuthority,
  kHost,
  kPort,
  kFile,
  kFileSlash,
  kFileHost,
  kPathStart,
  kPath,
  kOpaquePath,
  kQuery,
  kFragment,
};

bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view s) { return is_windows_drive_letter(s) && s[1] == ':'; }

bool starts_with_windows_drive_letter(std::string_view s) {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
  return s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#';
}

bool is_single_dot_segment(std::string_view s) { return s == "." || equals_ascii_case_insensitive(s, "%2e"); }

bool is_double_dot_segment(std::string_view s) {
  return s == ".." || equals_ascii_case_insensitive(s, ".%2e") || equals_ascii_case_insensitive(s, "%2e.") ||
         equals_ascii_case_insensitive(s, "%2e%2e");
}

std::string_view first_segment(const UrlRecord& url) {
  if (url.path_segments == 0) return {};
  const std::string_view path = url.path;
  return path.substr(1, path.find('/', 1) - 1);
}

void append_segment(UrlRecord& url, std::string_view segment) {
  url.path += '/';
  url.path += segment;
  ++url.path_segments;
}

void shorten_path(UrlRecord& url) {
  if (url.path_segments == 0) return;
  if (url.scheme == "file" && url.path_segments == 1 && is_normalized_windows_drive_letter(first_segment(url))) {
    return;
  }
  url.path.erase(url.path.rfind('/'));
  --url.path_segments;
}

class UrlParser {
 public:
  UrlParser(std::string_view input, const UrlRecord* base, UrlRecord& url) : input_(input), base_(base), url_(url) {}

  std::expected<void, std::string> run() {
    for (;;) {
      const int c = pointer_ < input_.size() ? static_cast<unsigned char>(input_[pointer_]) : kEof;
      if (!step(c)) return std::unexpected(std::move(error_));
      if (pointer_ != kBeforeStart && pointer_ >= input_.size()) break;
      ++pointer_;
    }
    return {};
  }

 private:
  bool fail(std::string error) {
    error_ = std::move(error);
    return false;
  }

  bool remaining_starts_with(std::string_view s) const {
    return pointer_ + 1 <= input_.size() && input_.substr(pointer_ + 1).starts_with(s);
  }

  // The run of bytes from the pointer on that a state treats alike, up to the first
  // byte of stops (or the end); the pointer moves to the run's last byte.
  std::string_view take_run(const StopBytes& stops) {
    std::size_t end = pointer_;
    while (end < input_.size() && !stops.contains(input_[end])) ++end;
    return take_until(end);
  }

  // As take_run, with a single stop byte.
  std::string_view take_run_until(char stop) {
    const std::size_t end = input_.find(stop, pointer_);
    return take_until(end == std::string_view::npos ? input_.size() : end);
  }

  std::string_view take_until(std::size_t end) {
    const std::string_view run = input_.substr(pointer_, end - pointer_);
    pointer_ = end - 1;
    return run;
  }

  std::string_view rest_from_pointer() const { return input_.substr(std::min(pointer_, input_.size())); }

  void set_scheme(std::string scheme) {
    url_.scheme = std::move(scheme);
    special_ = is_special_scheme(url_.scheme);
  }

  bool is_end_of_authority(int c) const {
    return c == kEof || c == '/' || c == '?' || c == '#' || (special_ && c == '\\');
  }

  void copy_authority_from_base() {
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host = base_->host;
    url_.port = base_->port;
  }

  void copy_path_from_base() {
    url_.path = base_->path;
    url_.path_segments = base_->path_segments;
    url_.opaque_path = base_->opaque_path;
  }

  // Takes the base's path and query, then goes on with what follows: a query or a
  // fragment of its own, or a path relative to the base's, which trim_path prepares.
  template <typename TrimPath>
  void continue_after_base_path(int c, TrimPath trim_path) {
    copy_path_from_base();
    url_.query = base_->query;
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      url_.query.reset();
      trim_path();
      state_ = State::kPath;
      --pointer_;
    }
  }

  void start_query() {
    url_.query.emplace();
    state_ = State::kQuery;
  }

  void start_fragment() {
    url_.fragment.emplace();
    state_ = State::kFragment;
  }

  bool step(int c) {
    switch (state_) {
      case State::kSchemeStart: return scheme_start(c);
      case State::kScheme: return scheme(c);
      case State::kNoScheme: return no_scheme(c);
      case State::kSpecialRelativeOrAuthority: return special_relative_or_authority(c);
      case State::kPathOrAuthority: return path_or_authority(c);
      case State::kRelative: return relative(c);
      case State::kRelativeSlash: return relative_slash(c);
      case State::kSpecialAuthoritySlashes: return special_authority_slashes(c);
      case State::kSpecialAuthorityIgnoreSlashes: return special_authority_ignore_slashes(c);
      case State::kAuthority: return authority(c);
      case State::kHost: return host(c);
      case State::kPort: return port(c);
      case State::kFile: return file(c);
      case State::kFileSlash: return file_slash(c);
      case State::kFileHost: return file_host(c);
      case State::kPathStart: return path_start(c);
      case State::kPath: return path(c);
      case State::kOpaquePath: return opaque_path(c);
      case State::kQuery: return query(c);
      case State::kFragment: return fragment(c);
    }
    return true;
  }

  bool scheme_start(int c) {
    if (is_ascii_alpha(c)) {
      buffer_ += to_ascii_lower(static_cast<char>(c));
      state_ = State::kScheme;
    } else {
      state_ = State::kNoScheme;
      --pointer_;
    }
    return true;
  }

  static bool is_scheme_code_point(int c) { return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.'; }

  bool scheme(int c) {
    if (is_scheme_code_point(c)) {
      std::size_t end = pointer_;
      for (; end < input_.size() && is_scheme_code_point(static_cast<unsigned char>(input_[end])); ++end) {
        buffer_ += to_ascii_lower(input_[end]);
      }
      pointer_ = end - 1;
      return true;
    }
    if (c != ':') {
      buffer_.clear();
      state_ = State::kNoScheme;
      pointer_ = kBeforeStart;
      return true;
    }
    set_scheme(std::move(buffer_));
    buffer_.clear();
    if (url_.scheme == "file") {
      state_ = State::kFile;
    } else if (special_ && base_ && base_->scheme == url_.scheme) {
      state_ = State::kSpecialRelativeOrAuthority;
    } else if (special_) {
      state_ = State::kSpecialAuthoritySlashes;
    } else if (remaining_starts_with("/")) {
      state_ = State::kPathOrAuthority;
      ++pointer_;
    } else {
      url_.opaque_path = true;
      state_ = State::kOpaquePath;
    }
    return true;
  }

  bool no_scheme(int c) {
    if (!base_ || (base_->opaque_path && c != '#')) return fail("relative URL without a base");
    if (base_->opaque_path) {
      set_scheme(base_->scheme);
      copy_path_from_base();
      url_.query = base_->query;
      start_fragment();
    } else {
      state_ = base_->scheme == "file" ? State::kFile : State::kRelative;
      --pointer_;
    }
    return true;
  }

  bool special_relative_or_authority(int c) {
    if (c == '/' && remaining_starts_with("/")) {
      state_ = State::kSpecialAuthorityIgnoreSlashes;
      ++pointer_;
    } else {
      state_ = State::kRelative;
      --pointer_;
    }
    return true;
  }

  bool path_or_authority(int c) {
    if (c == '/') {
      state_ = State::kAuthority;
    } else {
      state_ = State::kPath;
      --pointer_;
    }
    return true;
  }

  bool relative(int c) {
    set_scheme(base_->scheme);
    if (c == '/' || (special_ && c == '\\')) {
      state_ = State::kRelativeSlash;
      return true;
    }
    copy_authority_from_base();
    continue_after_base_path(c, [this] { shorten_path(url_); });
    return true;
  }

  bool relative_slash(int c) {
    if (special_ && (c == '/' || c == '\\')) {
      state_ = State::kSpecialAuthorityIgnoreSlashes;
    } else if (c == '/') {
      state_ = State::kAuthority;
    } else {
      copy_authority_from_base();
      state_ = State::kPath;
      --pointer_;
    }
    return true;
  }

  bool special_authority_slashes(int c) {
    state_ = State::kSpecialAuthorityIgnoreSlashes;
    if (c == '/' && remaining_starts_with("/")) {
      ++pointer_;
    } else {
      --pointer_;
    }
    return true;
  }

  bool special_authority_ignore_slashes(int c) {
    if (c != '/' && c != '\\') {
      state_ = State::kAuthority;
      --pointer_;
    }
    return true;
  }

  bool authority(int c) {
    if (c == '@') {
      // A second "@" belongs to the credentials; the host follows the last one.
      std::string& first_target = password_token_seen_ ? url_.password : url_.username;
      if (at_sign_seen_) first_target += "%40";
      at_sign_seen_ = true;
      for (const char code_unit : buffer_) {
        if (code_unit == ':' && !password_token_seen_) {
          password_token_seen_ = true;
          continue;
        }
        std::string& target = password_token_seen_ ? url_.password : url_.username;
        append_percent_encoded(target, std::string_view(&code_unit, 1), PercentEncodeSet::kUserinfo);
      }
      buffer_.clear();
    } else if (is_end_of_authority(c)) {
      if (at_sign_seen_ && buffer_.empty()) return fail("missing host");
      pointer_ -= buffer_.size() + 1;
      buffer_.clear();
      state_ = State::kHost;
    } else {
      buffer_ += take_run(special_ ? kSpecialAuthorityStops : kAuthorityStops);
    }
    return true;
  }

  bool set_host_from_buffer() {
    if (!url_.host) url_.host.emplace();
    if (auto parsed = parse_host(buffer_, !special_, *url_.host); !parsed) return fail(std::move(parsed.error()));
    buffer_.clear();
    return true;
  }

  bool host(int c) {
    if (c == ':' && !inside_brackets_) {
      if (buffer_.empty()) return fail("missing host");
      state_ = State::kPort;
      return set_host_from_buffer();
    }
    if (is_end_of_authority(c)) {
      --pointer_;
      if (special_ && buffer_.empty()) return fail("missing host");
      state_ = State::kPathStart;
      return set_host_from_buffer();
    }
    if (c == '[') inside_brackets_ = true;
    if (c == ']') inside_brackets_ = false;
    if (c == '[' || c == ']' || c == ':') {
      buffer_ += static_cast<char>(c);
    } else {
      buffer_ += take_run(special_ ? kSpecialHostStops : kHostStops);
    }
    return true;
  }

  bool port(int c) {
    if (is_ascii_digit(c)) {
      buffer_ += static_cast<char>(c);
      return true;
    }
    if (!is_end_of_authority(c)) return fail("invalid port");
    if (!buffer_.empty()) {
      std::uint32_t value = 0;
      for (const char digit : buffer_) {
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
        if (value > 65535) return fail("port out of range");
      }
      const auto number = static_cast<std::uint16_t>(value);
      if (default_port(url_.scheme) == number) {
        url_.port.reset();
      } else {
        url_.port = number;
      }
      buffer_.clear();
    }
    state_ = State::kPathStart;
    --pointer_;
    return true;
  }

  bool base_is_file() const { return base_ && base_->scheme == "file"; }

  bool file(int c) {
    set_scheme("file");
    url_.host.emplace();
    if (c == '/' || c == '\\') {
      state_ = State::kFileSlash;
      return true;
    }
    if (base_is_file()) {
      url_.host = base_->host;
      continue_after_base_path(c, [this] {
        if (starts_with_windows_drive_letter(rest_from_pointer())) {
          url_.path.clear();
          url_.path_segments = 0;
        } else {
          shorten_path(url_);
        }
      });
      return true;
    }
    state_ = State::kPath;
    --pointer_;
    return true;
  }

  bool file_slash(int c) {
    if (c == '/' || c == '\\') {
      state_ = State::kFileHost;
      return true;
    }
    if (base_is_file()) {
      url_.host = base_->host;
      const std::string_view base_drive = first_segment(*base_);
      if (!starts_with_windows_drive_letter(rest_from_pointer()) && is_normalized_windows_drive_letter(base_drive)) {
        append_segment(url_, base_drive);
      }
    }
    state_ = State::kPath;
    --pointer_;
    return true;
  }

  bool file_host(int c) {
    if (!(c == kEof || c == '/' || c == '\\' || c == '?' || c == '#')) {
      buffer_ += static_cast<char>(c);
      return true;
    }
    --pointer_;
    if (is_windows_drive_letter(buffer_)) {
      // The drive letter becomes the first path segment.
      open_segment();
      url_.path += buffer_;
      buffer_.clear();
      state_ = State::kPath;
      return true;
    }
    state_ = State::kPathStart;
    if (buffer_.empty()) {
      url_.host.emplace();
      return true;
    }
    if (!set_host_from_buffer()) return false;
    if (url_.host == "localhost") url_.host.emplace();
    return true;
  }

  bool path_start(int c) {
    if (special_) {
      state_ = State::kPath;
      if (c != '/' && c != '\\') --pointer_;
    } else if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      state_ = State::kPath;
      if (c != '/') --pointer_;
    }
    return true;
  }

  // Opens a segment at the end of the path unless one is open already.
  void open_segment() {
    if (open_segment_ != kNoSegment) return;
    open_segment_ = url_.path.size();
    url_.path += '/';
  }

  bool path(int c) {
    const bool slash = c == '/' || (special_ && c == '\\');
    open_segment();
    if (!(slash || c == kEof || c == '?' || c == '#')) {
      append_percent_encoded(url_.path, take_run(special_ ? kSpecialPathStops : kPathStops),
                             PercentEncodeSet::kPath);
      return true;
    }
    const std::size_t begin = open_segment_;
    open_segment_ = kNoSegment;
    const std::string_view segment = std::string_view(url_.path).substr(begin + 1);
    if (is_double_dot_segment(segment)) {
      url_.path.erase(begin);
      shorten_path(url_);
      if (!slash) append_segment(url_, "");
    } else if (is_single_dot_segment(segment)) {
      url_.path.erase(begin);
      if (!slash) append_segment(url_, "");
    } else {
      if (url_.scheme == "file" && url_.path_segments == 0 && is_windows_drive_letter(segment)) {
        url_.path[begin + 2] = ':';
      }
      ++url_.path_segments;
    }
    if (c == '?') start_query();
    if (c == '#') start_fragment();
    return true;
  }

  bool opaque_path(int c) {
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c == ' ') {
      // A space before the query or fragment is encoded so that it survives as part of the path.
      url_.path += remaining_starts_with("?") || remaining_starts_with("#") ? "%20" : " ";
    } else if (c != kEof) {
      append_percent_encoded(url_.path, take_run(kOpaquePathStops), PercentEncodeSet::kC0Control);
    }
    return true;
  }

  bool query(int c) {
    if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      append_percent_encoded(*url_.query, take_run_until('#'),
                             special_ ? PercentEncodeSet::kSpecialQuery : PercentEncodeSet::kQuery);
    }
    return true;
  }

  bool fragment(int c) {
    if (c != kEof) append_percent_encoded(*url_.fragment, take_until(input_.size()), PercentEncodeSet::kFragment);
    return true;
  }

  std::string_view input_;
  const UrlRecord* base_;
  UrlRecord& url_;
  State state_ = State::kSchemeStart;
  std::string buffer_;
  // Where the segment that the path state is reading begins (at its '/'), or kNoSegment.
  std::size_t open_segment_ = kNoSegment;
  std::size_t pointer_ = 0;
  bool special_ = false;
  bool at_sign_seen_ = false, inside_brackets_ = false, password_token_seen_ = false;
  std::string error_;
};

}  // namespace

std::expected<void, std::string> run_url_parser(std::string_view input, const UrlRecord* base, UrlRecord& url) {
  std::string storage;
  return UrlParser(clean_url_input(input, storage), base, url).run();
}

}  // namespace base
