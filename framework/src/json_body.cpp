#include "json_body.h"

#include <utility>
#include <vector>

#include "json_member_index.h"
#include "json_scalars.h"

namespace framework {
namespace {

enum class Failure { not_json, too_deep };

constexpr std::size_t kFirstMembers = 8;
constexpr std::size_t kFirstContainers = 8;

// An object being read: members gather in a vector of their own, whose moves are cheap, and
// go into the value's ordered map in one pass once it closes.
class ObjectUnderway {
 public:
  std::string key;  // the key of the member whose value is being read

  void add(framework::Json value) {
    // Most objects are small: one allocation instead of several growths.
    if (members_.empty()) members_.reserve(kFirstMembers);
    members_.emplace_back(std::move(key), std::move(value));
    // A repeated key keeps its first place and takes the last value, as in the JSON reader.
    if (auto earlier = index_.earlier_position_of_last(members_)) {
      members_[*earlier].second = std::move(members_.back().second);
      members_.pop_back();
    }
  }

  framework::Json finish() && {
    framework::Json object = framework::Json::object();
    auto& map = object.get_ref<framework::Json::object_t&>();
    map.reserve(members_.size());
    for (auto& [name, value] : members_) map.emplace_back(std::move(name), std::move(value));
    return object;
  }

 private:
  JsonMembers members_;
  JsonMemberIndex index_;
};

// An open array or object.
struct Container {
  explicit Container(bool object) : is_object(object), array(object ? framework::Json() : framework::Json::array()) {}
  bool is_object;
  framework::Json array;
  ObjectUnderway object;
};

// Reads with a stack of open containers instead of recursion, so depth costs no call stack.
class BodyReader {
 public:
  explicit BodyReader(std::string_view text) : text_(text) { open_.reserve(kFirstContainers); }

  std::expected<framework::Json, Failure> read() {
    skip_space();
    for (;;) {
      framework::Json value;
      const char c = peek();
      if (c == '[' || c == '{') {
        if (open_.size() == kMaxJsonDepth) return std::unexpected(Failure::too_deep);
        ++at_;
        open_.emplace_back(c == '{');
        skip_space();
        if (peek() != closing(open_.back())) {
          if (open_.back().is_object && !read_key()) return std::unexpected(Failure::not_json);
          continue;
        }
        ++at_;
        value = close();
      } else {
        auto scalar = read_scalar();
        if (!scalar) return std::unexpected(Failure::not_json);
        value = *std::move(scalar);
      }
      // The value is complete: it joins its container, and so does each container that ends after it.
      for (;;) {
        if (open_.empty()) {
          skip_space();
          if (at_ != text_.size()) return std::unexpected(Failure::not_json);
          return value;
        }
        Container& container = open_.back();
        if (container.is_object) container.object.add(std::move(value));
        else container.array.get_ref<framework::Json::array_t&>().push_back(std::move(value));
        skip_space();
        const char next = take();
        if (next == ',') {
          skip_space();
          if (container.is_object && !read_key()) return std::unexpected(Failure::not_json);
          break;
        }
        if (next != closing(container)) return std::unexpected(Failure::not_json);
        value = close();
      }
    }
  }

 private:
  static char closing(const Container& container) { return container.is_object ? '}' : ']'; }

  // A NUL byte stands for the end: neither is allowed where a character is expected.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  char take() { return at_ < text_.size() ? text_[at_++] : '\0'; }

  void skip_space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }

  framework::Json close() {
    Container& container = open_.back();
    framework::Json value = container.is_object ? std::move(container.object).finish() : std::move(container.array);
    open_.pop_back();
    return value;
  }

  // A member's key and colon, leaving the reader at its value.
  bool read_key() {
    if (peek() != '"') return false;
    auto key = read_json_string(text_, at_);
    if (!key) return false;
    open_.back().object.key = *std::move(key);
    skip_space();
    if (take() != ':') return false;
    skip_space();
    return true;
  }

  std::optional<framework::Json> read_scalar() {
    const char c = peek();
    if (c == '"') {
      auto text = read_json_string(text_, at_);
      if (!text) return std::nullopt;
      return framework::Json(*std::move(text));
    }
    if (c == '-' || (c >= '0' && c <= '9')) return read_json_number(text_, at_);
    if (take_word("true")) return framework::Json(true);
    if (take_word("false")) return framework::Json(false);
    if (take_word("null")) return framework::Json(nullptr);
    return std::nullopt;
  }

  bool take_word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<Container> open_;
};

}  // namespace

std::expected<framework::Json, std::string> parse_json_body(std::string_view text) {
  auto value = BodyReader(text).read();
  if (value) return *std::move(value);
  if (value.error() == Failure::too_deep) {
    return std::unexpected("arguments are nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  return std::unexpected(std::string("arguments are not JSON"));
}

}  // namespace framework
