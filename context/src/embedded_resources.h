#pragma once

#include <string_view>

// The bytes the build embeds (see context/CMakeLists.txt).
namespace context::embedded {

// dist-stub/index.html, brotli-compressed with a 22-bit window.
std::string_view index_html_br();

// The first image of desktop-icons/icon.ico as top-down RGBA.
std::string_view default_window_icon_rgba();

}  // namespace context::embedded
