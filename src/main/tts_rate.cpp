#include "main/tts_rate.h"

#include <cmath>

int tts_rate_value(float rate) {
  // fmax and fmin pass over NaN and limit infinities, so the product always lies in
  // -90..100 and needs no further saturation.
  const float limited = std::fmin(2.0f, std::fmax(0.1f, rate));
  return static_cast<int>(std::lround((limited - 1.0f) * 100.0f));
}
