#pragma once

#include <webkit2/webkit2.h>

namespace bench_engine {

// A web context with the engine settings the shell's framework uses: website data and cache
// under the user's data and cache folders (named by `identifier`), cookies kept in SQLite,
// and the web-process sandbox on or off.
WebKitWebContext* new_web_context(const char* identifier, bool sandbox);

// Puts `view` into `window`, loads `address`, shows both and runs the main loop until the
// window is closed; the process's exit code.
int run_in_window(GtkWindow* window, WebKitWebView* view, const char* address);

// True when the arguments hold "--sandbox"; "--no-sandbox" or neither means off.
bool sandbox_requested(int argc, char** argv);

}  // namespace bench_engine
