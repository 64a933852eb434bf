#pragma once

#include "framework/invocation.h"

// The self-update commands. Inline: they run on the user-interface thread and
// settle the call before they return.
void tovik_update_begin(framework::Invocation& call);
void tovik_update_chunk(framework::Invocation& call);
void tovik_update_install(framework::Invocation& call);
