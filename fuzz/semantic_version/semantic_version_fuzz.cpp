// The version reader: a version it reads, written in the grammar's form, is the very text it
// read, and reads back equal.
#include <string>
#include <vector>

#include "context/semantic_version.h"
#include "fuzz_input.h"

namespace {

// Puts `lead` before the first identifier and a dot before each later one: '-' with {"rc", "1"}
// gives `-rc.1`. An empty list writes nothing, so no bare `-` or `+` appears.
void append_identifiers(std::string& out, char lead, const std::vector<std::string>& identifiers) {
  for (std::size_t i = 0; i < identifiers.size(); ++i) {
    out += i == 0 ? lead : '.';
    out += identifiers[i];
  }
}

std::string format_version(const framework::SemanticVersion& version) {
  std::string out = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                    std::to_string(version.patch);
  append_identifiers(out, '-', version.pre_release);
  append_identifiers(out, '+', version.build_metadata);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  auto version = context::parse_semantic_version(text);
  if (!version) return 0;
  const std::string formatted = format_version(*version);
  // Exact equality means the reader may not tidy its input: if it took `01.2.3` as 1.2.3, the text
  // written out would differ and the check would fail.
  fuzz::require(formatted == text, "a version read writes out as the text it was read from");
  auto again = context::parse_semantic_version(formatted);
  fuzz::require(again.has_value() && *again == *version, "a version written out reads back equal");
  return 0;
}
