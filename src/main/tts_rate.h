#pragma once

// The speech tool's rate value R for a page's `rate`: the rate limited to 0.1..2,
// mapped onto -90..100 around 0 for the normal rate 1, in single precision.
int tts_rate_value(float rate);
