#pragma once

#include "framework/app_context.h"

namespace framework_test {

// The test application's context: one local page, and an access table in which
// "ping" and the framework keys are granted to the test platform host in windows
// "main" and "second", "local_only" to local pages, "iframe_ok" to the foreign test host.
framework::AppContext make_test_context();

}  // namespace framework_test
