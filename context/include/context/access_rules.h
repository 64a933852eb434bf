#pragma once

#include <string>
#include <vector>

#include "framework/access_table.h"

namespace context {

// The source texts every entry's rules are compiled from: one remote rule per
// address pattern, after the local rule, and the same window-label patterns in each.
struct AccessPatterns {
  std::vector<std::string> remote_addresses;
  std::vector<std::string> window_labels;
};

// The platform host, the second platform host and every host under the platform's
// domain, over https on the default port; windows "main", "tovik-battle-*", "private-*".
AccessPatterns default_access_patterns();

// The keys of the table: the application's commands, then "plugin:" + group + "|" +
// command for every command a core group's default set allows.
std::vector<std::string> access_command_keys();

// Every key with its four rules (local, then one per remote pattern). A pattern that
// does not compile ends the process with a message naming it and its error.
framework::AccessTable build_access_table(const AccessPatterns& patterns = default_access_patterns());

}  // namespace context
