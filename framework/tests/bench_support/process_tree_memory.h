#pragma once

#include <sys/types.h>

#include <cstdint>

namespace framework_bench {

// The summed proportional set size (PSS) of `root` and all its descendants, in KiB.
std::uint64_t process_tree_pss_kib(pid_t root);

}  // namespace framework_bench
