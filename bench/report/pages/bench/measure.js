// The measuring loop that every contender of the call figures runs, whatever its route.
// `startBench(route)` reads what to measure from the page's address (run, kind, calls, size,
// chunks) and posts the figures to the stand-in platform as /__result/<run>-<key>. A route
// has `noop()`, `chunk(base64Text)` and, where chunks need it first, `prepare()`; each
// returns a promise. The page's clock is coarse (about 1 ms), so quick calls are timed in
// batches of 500, long enough (some 60 ms and more) for that to be under 2 % of a batch, and
// the median is that of the batches' per-call times.
'use strict';
const benchParams = new URLSearchParams(location.search);

function benchPost(key, value) {
  return fetch('/__result/' + benchParams.get('run') + '-' + key, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(value),
  });
}

function benchSleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// `size` bytes of a fixed pattern, as base64 text.
function benchBase64Of(size) {
  const bytes = new Uint8Array(size);
  for (let i = 0; i < size; i++) bytes[i] = (i * 13) & 0xff;
  let text = '';
  for (let i = 0; i < size; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

async function benchTimed(calls, batch, once) {
  const times = [];
  const started = performance.now();
  for (let i = 0; i < calls; i += batch) {
    const t = performance.now();
    for (let j = 0; j < batch; j++) await once();
    times.push((performance.now() - t) / batch);
  }
  const total = performance.now() - started;
  times.sort((a, b) => a - b);
  return { calls, median_ms: times[times.length >> 1], mean_ms: total / calls, total_ms: total };
}

function benchMiBPerSecond(timed, size) {
  return (timed.calls * size) / 1048576 / (timed.total_ms / 1000);
}

async function startBench(route) {
  const kind = benchParams.get('kind');
  const calls = Number(benchParams.get('calls'));
  const size = Number(benchParams.get('size') || 0);
  try {
    if (document.readyState !== 'complete') await new Promise((r) => addEventListener('load', r, { once: true }));
    // The engine is still busy for a moment after the load event.
    await benchSleep(500);
    if (kind === 'noop') {
      await benchTimed(500, 1, route.noop);
      await benchPost('result', await benchTimed(calls, 500, route.noop));
    } else if (kind === 'chunk') {
      const data = benchBase64Of(size);
      if (route.prepare) await route.prepare();
      await benchTimed(3, 1, () => route.chunk(data));
      const timed = await benchTimed(calls, 1, () => route.chunk(data));
      await benchPost('result', { ...timed, mib_per_s: benchMiBPerSecond(timed, size) });
    } else if (kind === 'traffic') {
      const data = benchBase64Of(size);
      if (route.prepare) await route.prepare();
      await benchPost('ready', {});
      // The driver reads the memory before the traffic meanwhile.
      await benchSleep(1500);
      const noop = await benchTimed(calls, 500, route.noop);
      const chunk = await benchTimed(Number(benchParams.get('chunks')), 1, () => route.chunk(data));
      await benchPost('done', { noop, chunk });
    } else {
      throw new Error('unknown kind ' + kind);
    }
  } catch (error) {
    await benchPost('error', String(error && error.message ? error.message : error));
  }
}
