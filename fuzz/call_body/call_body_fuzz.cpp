// A call's argument body: read as JSON, its members taken as a command takes them, and the
// value written out as the channel writes its answers.
#include <cstdint>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (auto value = framework::parse_json_body(text)) {
    const framework::InvokeBody body(std::move(*value));
    take_arguments(body);
    (void)std::get<framework::Json>(body).dump();
  }
  // The same text as a raw-bytes body, which has no members.
  take_arguments(framework::InvokeBody(std::vector<std::uint8_t>(data, data + size)));
  return 0;
}
