#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/json.h"

namespace framework {

// An object's members as they are read, in written order.
using JsonMembers = std::vector<std::pair<std::string, framework::Json>>;

// Finds repeated keys among an object's members while it is read, in expected constant time per
// member whatever keys the text chooses: small objects are scanned, larger ones hashed with a key
// that is secret to this process, so that no text can make its keys collide on purpose.
class JsonMemberIndex {
 public:
  // Where the key of the member just appended (members.back()) first occurs among the members
  // before it; nothing if it is new, and it is then indexed. The members before it are the ones
  // given by earlier calls, unchanged.
  std::optional<std::size_t> earlier_position_of_last(const JsonMembers& members);

 private:
  // A slot names an indexed member and part of its key's hash, so that most probes that miss
  // never touch the member itself.
  struct Slot {
    std::uint32_t position_after = 0;  // the member's position + 1; 0 is a free slot
    std::uint32_t hash_part = 0;
  };

  void rebuild();
  std::optional<std::size_t> find_or_add(const JsonMembers& members, std::size_t position);

  std::vector<Slot> slots_;
  std::vector<std::uint64_t> hashes_;  // of the indexed members' keys, by position
};

}  // namespace framework
