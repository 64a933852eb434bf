#include "invoke_arguments.h"

namespace framework {
namespace {

std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// How the reasons name a JSON value, as in "invalid type: string \"1.5\", expected f64".
std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::string: return "string " + dump(value);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + dump(value) + "`";
    case Json::value_t::number_float: return "floating point `" + dump(value) + "`";
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

std::string invalid_type(const Json& value, std::string_view expected) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

std::expected<std::string_view, std::string> to_text_view(const Json& value) {
  if (!value.is_string()) return std::unexpected(invalid_type(value, "a string"));
  return std::string_view(value.get_ref<const std::string&>());
}

std::expected<std::string, std::string> to_text(const Json& value) {
  auto text = to_text_view(value);
  if (!text) return std::unexpected(std::move(text.error()));
  return std::string(*text);
}

std::expected<double, std::string> to_number(const Json& value) {
  if (!value.is_number()) return std::unexpected(invalid_type(value, "f64"));
  return value.get<double>();
}

std::expected<float, std::string> to_f32(const Json& value) {
  if (!value.is_number()) return std::unexpected(invalid_type(value, "f32"));
  return static_cast<float>(value.get<double>());
}

std::expected<std::uint64_t, std::string> to_u64(const Json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer()) {
    return std::unexpected("invalid value: " + describe(value) + ", expected u64");
  }
  return std::unexpected(invalid_type(value, "u64"));
}

std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

}  // namespace

std::string missing_key_text(std::string_view command, std::string_view key) {
  return invalid_args_text(command, key,
                           "command " + std::string(command) + " missing required key " + std::string(key));
}

std::string InvokeArguments::failure(std::string_view key, std::string_view reason) const {
  return invalid_args_text(command_, key, reason);
}

std::expected<const Json*, std::string> InvokeArguments::member(std::string_view key) const {
  const auto* json = std::get_if<Json>(&body_);
  if (json == nullptr) {
    return std::unexpected(failure(
        key, "command " + command_ + " expected a value for key " + std::string(key) +
                 " but the IPC call used a bytes payload"));
  }
  if (!json->is_object()) return nullptr;
  auto found = json->find(key);
  return found == json->end() ? nullptr : &*found;
}

template <class T, class Convert>
std::expected<T, std::string> InvokeArguments::required(std::string_view key, Convert convert) const {
  auto found = member(key);
  if (!found) return std::unexpected(found.error());
  if (*found == nullptr) return std::unexpected(missing_key_text(command_, key));
  auto value = convert(**found);
  if (!value) return std::unexpected(failure(key, value.error()));
  return *std::move(value);
}

template <class T, class Convert>
std::expected<std::optional<T>, std::string> InvokeArguments::optional(std::string_view key,
                                                                      Convert convert) const {
  auto found = member(key);
  if (!found) return std::unexpected(found.error());
  if (*found == nullptr || (*found)->is_null()) return std::optional<T>();
  auto value = convert(**found);
  if (!value) return std::unexpected(failure(key, value.error()));
  return std::optional<T>(*std::move(value));
}

std::expected<std::string, std::string> InvokeArguments::required_text(std::string_view key) const {
  return required<std::string>(key, to_text);
}
std::expected<std::string_view, std::string> InvokeArguments::required_text_view(std::string_view key) const {
  return required<std::string_view>(key, to_text_view);
}
std::expected<std::optional<std::string>, std::string> InvokeArguments::optional_text(std::string_view key) const {
  return optional<std::string>(key, to_text);
}
std::expected<double, std::string> InvokeArguments::required_number(std::string_view key) const {
  return required<double>(key, to_number);
}
std::expected<std::optional<double>, std::string> InvokeArguments::optional_number(std::string_view key) const {
  return optional<double>(key, to_number);
}
std::expected<std::optional<float>, std::string> InvokeArguments::optional_f32(std::string_view key) const {
  return optional<float>(key, to_f32);
}
std::expected<std::optional<std::uint64_t>, std::string> InvokeArguments::optional_u64(std::string_view key) const {
  return optional<std::uint64_t>(key, to_u64);
}

}  // namespace framework
