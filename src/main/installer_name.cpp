#include "main/installer_name.h"

#include <array>

namespace {

constexpr std::size_t kMaxNameBytes = 128;
constexpr std::array<std::string_view, 4> kInstallerKinds = {".exe", ".msi", ".appimage", ".deb"};

bool is_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::optional<std::string> clean_installer_name(std::string_view filename) {
  const auto last_separator = filename.find_last_of("/\\");
  if (last_separator != std::string_view::npos) filename.remove_prefix(last_separator + 1);

  std::string kept;
  for (char c : filename) {
    if (is_name_character(c)) kept.push_back(c);
  }
  const auto first = kept.find_first_not_of('.');
  if (first == std::string::npos) return std::nullopt;
  const auto last = kept.find_last_not_of('.');
  kept = kept.substr(first, last - first + 1);
  if (kept.size() > kMaxNameBytes) return std::nullopt;
  return kept;
}

bool is_supported_installer_kind(std::string_view cleaned_name) {
  const std::string lower = ascii_lower(cleaned_name);
  for (std::string_view kind : kInstallerKinds) {
    if (lower.ends_with(kind)) return true;
  }
  return false;
}

InstallerLaunch installer_launch_for(std::string_view file_name) {
  const std::string lower = ascii_lower(file_name);
  if (lower.ends_with(".exe") || lower.ends_with(".msi")) return InstallerLaunch::kCmdStart;
  if (lower.ends_with(".appimage")) return InstallerLaunch::kRunItself;
  return InstallerLaunch::kXdgOpen;
}
