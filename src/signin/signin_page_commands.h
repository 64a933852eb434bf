#pragma once

#include "framework/invocation.h"

// The page commands of the shared sign-in. `tovik_signin_state` runs inline on the
// user-interface thread; the other four run as tasks whose blocking work (device lock,
// HTTP calls, credential store) goes to the runtime's blocking pool. Every failure is a
// status word.
void tovik_signin_state(framework::Invocation& call);
void tovik_signin_mint(framework::Invocation& call);
void tovik_signin_share(framework::Invocation& call);
void tovik_signin_forget(framework::Invocation& call);
void tovik_signin_forget_here(framework::Invocation& call);
