#pragma once

#include "framework/invocation.h"

// Readiness and gate commands; inline on the user-interface thread, for the app's own page only.
void tovik_app_ready(framework::Invocation& call);
// Shows the calling window. `tovik_gate_open` and `tovik_gate_show` share this behaviour.
void tovik_gate_open(framework::Invocation& call);
