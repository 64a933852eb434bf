/*
 * Reduces an address to its path, query and fragment, with exactly one slash in front.
 */
#include "shared_signin/handoff_address.h"
#include "url/unicode_text.h"

namespace shared_signin {

std::string next_path(std::string_view address) {
  std::string_view text = trim_unicode_white_space(address);
  if (auto scheme_end = text.find("://"); scheme_end != std::string_view::npos) text.remove_prefix(scheme_end + 3);
  std::size_t path_start = text.find_first_of("/?#");
  if (path_start == std::string_view::npos) return "/";
  std::string path(text.substr(path_start));
  if (path.front() != '/') path.insert(path.begin(), '/');
  std::size_t leading_slashes = path.find_first_not_of('/');
  if (leading_slashes == std::string::npos) leading_slashes = path.size();
  // For "///a//b" the run is 3, so 2 go and "/a//b" stays. A browser would read a leading "//" as
  // the start of a host.
  if (leading_slashes > 1) path.erase(0, leading_slashes - 1);
  return path;
}

}  // namespace shared_signin
