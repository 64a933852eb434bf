#include "json_body.h"

#include <simdjson.h>

namespace framework {
namespace {

// The element's value of a kind its type already told; the kind's zero should that fail.
template <class T>
T scalar_of(simdjson::dom::element element) {
  T value{};
  if (element.get(value) != simdjson::SUCCESS) return T{};
  return value;
}

framework::Json convert(simdjson::dom::element element) {
  switch (element.type()) {
    case simdjson::dom::element_type::ARRAY: {
      framework::Json array = framework::Json::array();
      simdjson::dom::array items;
      if (element.get(items) == simdjson::SUCCESS) {
        for (simdjson::dom::element item : items) array.push_back(convert(item));
      }
      return array;
    }
    case simdjson::dom::element_type::OBJECT: {
      framework::Json object = framework::Json::object();
      simdjson::dom::object fields;
      if (element.get(fields) == simdjson::SUCCESS) {
        for (simdjson::dom::key_value_pair field : fields) object[std::string(field.key)] = convert(field.value);
      }
      return object;
    }
    case simdjson::dom::element_type::INT64: {
      const auto value = scalar_of<std::int64_t>(element);
      if (value >= 0) return static_cast<std::uint64_t>(value);
      return value;
    }
    case simdjson::dom::element_type::UINT64: return scalar_of<std::uint64_t>(element);
    case simdjson::dom::element_type::DOUBLE: return scalar_of<double>(element);
    case simdjson::dom::element_type::STRING: return std::string(scalar_of<std::string_view>(element));
    case simdjson::dom::element_type::BOOL: return scalar_of<bool>(element);
    case simdjson::dom::element_type::NULL_VALUE: return nullptr;
  }
  return nullptr;
}

}  // namespace

std::optional<framework::Json> parse_json_body(std::string_view text) {
  // The parser keeps its buffers between calls of one thread.
  thread_local simdjson::dom::parser parser;
  const simdjson::padded_string padded(text);
  simdjson::dom::element element;
  if (parser.parse(padded).get(element) == simdjson::SUCCESS) return convert(element);
  // What the fast reader refuses (integers beyond 64 bits, among others) the JSON reader decides.
  framework::Json parsed = framework::Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

}  // namespace framework
