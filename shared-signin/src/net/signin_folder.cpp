/*
 * Works out the folder for the sign-in files from the environment, without creating it.
 * TOVIK_SIGNIN_DIR is taken as it stands; otherwise a name hashed from HOME goes under
 * XDG_RUNTIME_DIR, or else the temporary folder. An empty variable counts as unset for both
 * folders.
 */
#include "shared_signin/signin_folder.h"

#include <cstdio>
#include <cstdlib>

#include "url/unicode_text.h"

namespace shared_signin {
namespace {

// The view points into the environment itself, so it must be used before anything changes that
// variable.
std::optional<std::string_view> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

std::filesystem::path temporary_folder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : folder;
}

}  // namespace

std::string signin_folder_name(std::optional<std::string_view> home) {
  // Processes meet in one folder only while they hash alike. A HOME that is absent, empty or not
  // UTF-8 leaves the starting value, and the name ends in 84222325.
  std::uint32_t hash = 0x84222325u;
  if (home && is_valid_utf8(*home)) {
    for (char c : *home) hash = (hash ^ static_cast<unsigned char>(c)) * 0x1B3u;
  }
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
  return std::string("tovik-signin-") + digits;
}

std::filesystem::path signin_dir() {
  if (auto own = environment("TOVIK_SIGNIN_DIR"); own && !own->empty()) return std::filesystem::path(*own);
  auto runtime = environment("XDG_RUNTIME_DIR");
  std::filesystem::path base = runtime && !runtime->empty() ? std::filesystem::path(*runtime) : temporary_folder();
  return base / signin_folder_name(environment("HOME"));
}

}  // namespace shared_signin
