#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace framework {

// A page call's id: 128 random bits, written by the page as 32 lower-case hex digits.
struct CallId {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  bool operator==(const CallId&) const = default;
};

// The id a text writes; nothing unless it is exactly 32 lower-case hex digits.
std::optional<CallId> parse_call_id(std::string_view text);

// Every call id this process has run. A call whose request reached the host but whose
// reply the page never saw may be sent again; remembering every id, with none ever
// forgotten, keeps any call from running twice. Sixteen bytes a slot, open addressing;
// the slots are found by the process's keyed hash, so that a page cannot choose ids that
// pile up in one place. Not thread-safe.
class CallIdSet {
 public:
  CallIdSet();

  // True when `id` is new (it is remembered from now on); false for one seen before.
  bool insert(CallId id);
  std::size_t size() const { return size_; }

 private:
  std::size_t slot_of(CallId id) const;
  void grow();

  std::vector<CallId> slots_;  // {0, 0} marks a free slot; the id 0 itself is kept aside
  std::size_t size_ = 0;
  bool has_zero_ = false;
};

}  // namespace framework
