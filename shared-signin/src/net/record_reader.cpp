// The strict reader of a stored record, on the JSON parser's event interface so that
// duplicate keys, integer kinds and the array form are seen as written.
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "net/plain_json_text.h"
#include "shared_signin/shared_record.h"

namespace shared_signin {
namespace {

// The known members stand in the order of their seen_ indexes, 0 to 3; unknown also covers an
// array position past the fourth.
enum class Field { v, user_id, refresh_token, updated_at, unknown };

Field field_of_key(const std::string& key) {
  if (key == "v") return Field::v;
  if (key == "user_id") return Field::user_id;
  if (key == "refresh_token") return Field::refresh_token;
  if (key == "updated_at") return Field::updated_at;
  return Field::unknown;
}

// Builds the record from either form: an object with named members, or an array such as [1, "id",
// "token", 1700] read by position. A callback that returns false ends the parse, which is how a
// wrong type, a number out of range or a duplicate refuses the whole text. depth_ is 1 inside the
// record itself, while skip_depth_ counts the containers open within an unknown member's value.
class RecordEvents final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::optional<SharedRecord> result() const {
    // Index 3, updated_at, is not required.
    if (!done_ || !seen_[0] || !seen_[1] || !seen_[2]) return std::nullopt;
    return record_;
  }

  // A value of one of these kinds is never a known member's value.
  bool null() override { return skipping_value(); }
  bool boolean(bool) override { return skipping_value(); }
  bool number_float(number_float_t, const string_t&) override { return skipping_value(); }
  bool binary(binary_t&) override { return false; }

  // The parser reports integers with a minus sign here and the others through number_unsigned, so
  // -5 is refused for v but kept for updated_at.
  bool number_integer(number_integer_t value) override {
    if (skipping_value()) return true;
    Field field = current_field();
    if (field == Field::v) return value >= 0 && value <= 255 && store_v(static_cast<std::uint8_t>(value));
    if (field == Field::updated_at) return store_updated_at(value);
    return false;
  }

  bool number_unsigned(number_unsigned_t value) override {
    if (skipping_value()) return true;
    Field field = current_field();
    // The bound comes before the cast, which would turn 257 into a valid-looking 1.
    if (field == Field::v) return value <= 255 && store_v(static_cast<std::uint8_t>(value));
    if (field == Field::updated_at)
      return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
             store_updated_at(static_cast<std::int64_t>(value));
    return false;
  }

  bool string(string_t& value) override {
    if (skipping_value()) return true;
    Field field = current_field();
    if (field == Field::user_id) return store_text(1, record_.user_id, value);
    if (field == Field::refresh_token) return store_text(2, record_.refresh_token, value);
    return false;
  }

  bool start_object(std::size_t) override { return open_container(Form::object); }

  bool key(string_t& key) override {
    // A key inside a skipped value must not replace pending_: the "v" in {"x": {"v": 1}} is not
    // the record's.
    if (skipping()) return true;
    pending_ = field_of_key(key);
    return true;
  }

  bool end_object() override {
    if (skipping()) return end_skipped_value();
    return finish_top_level();
  }

  bool start_array(std::size_t) override { return open_container(Form::array); }

  bool end_array() override {
    if (skipping()) return end_skipped_value();
    // Three elements suffice, as updated_at comes last and may be absent.
    return array_index_ >= 3 && finish_top_level();
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  enum class Form { none, object, array };

  bool skipping() const { return skip_depth_ > 0; }

  // The document itself, a container inside a skipped member, or a wrong type.
  bool open_container(Form form) {
    // For {"x": {"a": [1]}} skip_depth_ goes to 1 at the inner object and 2 at the array, then
    // back to 0 as they close, and the record's own members are read again.
    if (skipping() || in_unknown_member()) {
      ++skip_depth_;
      return true;
    }
    // Refuses a container as a known member's value or as an array element.
    if (depth_ != 0) return false;
    form_ = form;
    depth_ = 1;
    return true;
  }

  bool end_skipped_value() {
    --skip_depth_;
    return true;
  }

  // Only the object form has members to skip; a fifth array element is refused instead. The depth
  // test keeps a bare top-level value such as null from being skipped as well.
  bool in_unknown_member() const { return depth_ == 1 && form_ == Form::object && pending_ == Field::unknown; }

  bool skipping_value() const { return skipping() || in_unknown_member(); }

  Field current_field() const {
    if (depth_ != 1) return Field::unknown;
    if (form_ == Form::object) return pending_;
    constexpr Field kOrder[] = {Field::v, Field::user_id, Field::refresh_token, Field::updated_at};
    return array_index_ < 4 ? kOrder[array_index_] : Field::unknown;
  }

  // Refuses a second value for the same member, where a plain parse into a value would keep just
  // one of them.
  bool mark(int index) {
    if (seen_[index]) return false;
    seen_[index] = true;
    return true;
  }

  bool after_value() {
    // Advances once an element is stored, so the next event is matched to the next position in
    // kOrder.
    if (form_ == Form::array) ++array_index_;
    return true;
  }

  bool store_text(int index, std::string& field, std::string& value) {
    if (!mark(index)) return false;
    field = std::move(value);
    return after_value();
  }

  bool store_v(std::uint8_t value) {
    if (!mark(0)) return false;
    record_.v = value;
    return after_value();
  }

  bool store_updated_at(std::int64_t value) {
    if (!mark(3)) return false;
    record_.updated_at = value;
    return after_value();
  }

  bool finish_top_level() {
    depth_ = 0;
    done_ = true;
    return true;
  }

  Form form_ = Form::none;
  int depth_ = 0;
  int skip_depth_ = 0;
  Field pending_ = Field::unknown;
  std::size_t array_index_ = 0;
  bool seen_[4] = {false, false, false, false};
  bool done_ = false;
  SharedRecord record_;
};

}  // namespace

std::optional<SharedRecord> parse_shared_record(std::string_view json_text) {
  // Has to come before the parse, which would not report these texts itself.
  if (!is_plain_json_text(json_text)) return std::nullopt;
  RecordEvents events;
  bool parsed = nlohmann::json::sax_parse(json_text, &events, nlohmann::json::input_format_t::json,
                                          /*strict=*/true, /*ignore_comments=*/false);
  if (!parsed) return std::nullopt;
  std::optional<SharedRecord> record = events.result();
  // The parse admits a v from 0 to 255, but only 1 is accepted here; the two texts must also pass
  // their own checks.
  if (!record || record->v != 1 || !is_valid_user_id(record->user_id) ||
      !is_valid_refresh_token(record->refresh_token))
    return std::nullopt;
  return record;
}

}  // namespace shared_signin
