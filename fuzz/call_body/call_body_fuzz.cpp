// A call's argument body: read as JSON, its members taken as a command takes them, and the
// value written out as the channel writes its answers. The strict reader never accepts a text
// with a byte-order mark or a raw NUL byte, nor a value nested deeper than its limit, and a
// value it accepts, written out, reads back to an equal value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/invocation.h"
#include "fuzz_input.h"
#include "invoke_arguments.h"
#include "json_body.h"

namespace {

// Keys that seeds use, so that every kind of member reaches every extractor.
constexpr std::string_view kKeys[] = {"text", "rate", "count", "v", ""};

void take_arguments(const framework::InvokeBody& body) {
  const framework::InvokeArguments arguments(body, "fuzz_command");
  for (std::string_view key : kKeys) {
    (void)arguments.required_text(key);
    (void)arguments.optional_text(key);
    (void)arguments.required_number(key);
    (void)arguments.optional_number(key);
    (void)arguments.optional_f32(key);
    (void)arguments.optional_u64(key);
  }
}

// Levels of arrays and objects, the top-level container being level 1. Without recursion, so
// that a value deeper than the limit shows as a broken property rather than a stack overflow.
std::size_t depth_of(const framework::Json& value) {
  std::size_t deepest = 0;
  std::vector<std::pair<const framework::Json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    const auto [current, above] = pending.back();
    pending.pop_back();
    if (!current->is_structured()) continue;
    deepest = std::max(deepest, above + 1);
    for (const auto& member : *current) pending.emplace_back(&member, above + 1);
  }
  return deepest;
}

void check_accepted(const framework::Json& value) {
  fuzz::require(depth_of(value) <= framework::kMaxJsonDepth, "an accepted value is no deeper than the limit");
  // Written out as the channel writes its answers.
  auto again = framework::parse_json_body(value.dump(-1, ' ', false, framework::Json::error_handler_t::replace));
  fuzz::require(again.has_value(), "an accepted value written out reads again");
  fuzz::require(*again == value, "an accepted value written out reads again to an equal value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (auto value = framework::parse_json_body(text)) {
    fuzz::require_plain_json_text(text);
    check_accepted(*value);
    const framework::InvokeBody body(std::move(*value));
    take_arguments(body);
  }
  // The same text as a raw-bytes body, which has no members.
  take_arguments(framework::InvokeBody(std::vector<std::uint8_t>(data, data + size)));
  return 0;
}
