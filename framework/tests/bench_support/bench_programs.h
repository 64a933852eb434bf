#pragma once

namespace framework_bench {

// The idle windows the memory benchmark compares: one of the framework's, and a bare one.
inline constexpr const char* kIdleFrameworkWindow = FRAMEWORK_IDLE_WINDOW;
inline constexpr const char* kBareWebView = FRAMEWORK_BARE_WEBVIEW;

}  // namespace framework_bench
