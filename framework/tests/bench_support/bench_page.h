#pragma once

#include <string_view>

namespace framework_bench {

// The measuring page's script. It needs a `call(name, args)` function that returns a
// promise and a `finish(result)` function, and runs `measure(kind, calls, size)`:
// `calls` sequential calls of `name` with, for kind "base64", `size` bytes as base64 text.
// The page's clock is coarse (about 1 ms), so quick calls are timed in batches of 500, long
// enough for that to be under 2 % of a batch, and the median is that of the batches'
// per-call times.
inline constexpr std::string_view kMeasureScript = R"(
function base64Of(size) {
  const bytes = new Uint8Array(size);
  for (let i = 0; i < size; i++) bytes[i] = (i * 13) & 0xff;
  let text = '';
  for (let i = 0; i < size; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}
async function measure(name, args, calls) {
  const batch = calls >= 5000 ? 500 : 1;
  const times = [];
  const started = performance.now();
  for (let i = 0; i < calls; i += batch) {
    const t = performance.now();
    for (let j = 0; j < batch; j++) await call(name, args);
    times.push((performance.now() - t) / batch);
  }
  const total = performance.now() - started;
  times.sort((a, b) => a - b);
  return {median_ms: times[times.length >> 1], mean_ms: total / calls, total_ms: total};
}
)";

}  // namespace framework_bench
