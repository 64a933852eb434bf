#pragma once

#include <expected>
#include <string>

#include "signin/signin_context.h"

// Ends the shared sign-in for every shell on the machine, under the device lock: logs
// the session out on the platform (outcome ignored), deletes the record and advances
// the sign-out stamp. Success carries whether a valid record existed; the failures are
// the status words "busy" (nothing changed) and "no-vault". Blocks the calling thread.
std::expected<bool, std::string> sign_out(SigninContext& context);
