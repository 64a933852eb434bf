/*
 * Makes a uniquely named folder and deletes it on destruction.
 */
#include "scratch_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace signin_test {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "signin-test.XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace signin_test
