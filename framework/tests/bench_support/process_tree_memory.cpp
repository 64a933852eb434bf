/*
 * Measures memory through Linux's /proc in two steps: one pass files each numbered directory under
 * its parent's id, then a walk from the root adds up the Pss figure of each process it reaches.
 * The parent map is a snapshot, so a child started after that pass is not counted.
 */
#include "process_tree_memory.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace framework_bench {
namespace {

pid_t parent_of(const std::filesystem::path& stat_file) {
  std::ifstream in(stat_file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces and parentheses; fields resume after the last ")".
  const auto close = text.rfind(')');
  // A process that ended during the scan yields empty text and is filed under -1 instead of
  // failing the measurement.
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 1));
  std::string state;
  pid_t parent = -1;
  fields >> state >> parent;
  return parent;
}

std::uint64_t pss_kib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    // The colon keeps out longer names such as "Pss_Anon:"; stoull skips the padding and stops at
    // the unit, so "Pss:   120 kB" gives 120.
    if (line.rfind("Pss:", 0) == 0) return std::stoull(line.substr(4));
  }
  return 0;
}

}  // namespace

std::uint64_t process_tree_pss_kib(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    children.emplace(parent_of(entry.path() / "stat"), static_cast<pid_t>(std::stol(name)));
  }
  std::uint64_t total = 0;
  std::vector<pid_t> pending{root};
  while (!pending.empty()) {
    const pid_t pid = pending.back();
    pending.pop_back();
    total += pss_kib(pid);
    auto [begin, end] = children.equal_range(pid);
    for (auto it = begin; it != end; ++it) pending.push_back(it->second);
  }
  return total;
}

}  // namespace framework_bench
