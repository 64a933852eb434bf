#pragma once

#include "framework/invocation.h"

// Window and instance commands. `tovik_window_ctl` and `tovik_open_window` run as
// tasks; `tovik_open_app_window` runs inline on the user-interface thread.
void tovik_window_ctl(framework::Invocation& call);
void tovik_open_window(framework::Invocation& call);
void tovik_open_app_window(framework::Invocation& call);
