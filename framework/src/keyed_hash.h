#pragma once

#include <cstdint>
#include <string_view>

namespace framework {

// SipHash-1-3 of `bytes` under a key drawn once for this process: the hash tables that pages
// fill (object members, call ids) use it, so that no page can choose inputs that collide.
std::uint64_t keyed_hash(std::string_view bytes);

}  // namespace framework
