#pragma once

#include "framework/invocation.h"

// The speech commands: inline commands of the dispatcher, user-interface thread only.
// Each reads its arguments and settles the call.

// Answers whether the speech tool is there. Probed once per process; later calls
// answer the first result even when the tool has appeared or gone since.
void tts_available(framework::Invocation& call);

// Speaks `text` (cut to 400 scalar values) with the optional `lang` and `rate` (default
// 1.0); null, "no tts backend", or the start failure's display text. A blank text is
// answered null without cancelling anything.
void tts_speak(framework::Invocation& call);

// Cancels speech in progress when the tool is there; always null.
void tts_stop(framework::Invocation& call);
