#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace base {

// A URL's components while the parser works on them, each already serialized.
struct UrlRecord {
  std::string scheme;
  std::string username;
  std::string password;
  std::optional<std::string> host;
  std::optional<std::uint16_t> port;
  // A list path is held as "/" before each segment ("/a/b", "" for no segment);
  // an opaque path is held as it is.
  std::string path;
  std::size_t path_segments = 0;
  bool opaque_path = false;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

}  // namespace base
