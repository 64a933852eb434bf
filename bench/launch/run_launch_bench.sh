#!/usr/bin/env bash
# Runs the launch benchmark in a private namespace with a virtual display, against the
# stand-in platform on port 443, and prints the shell's figures relative to the bare window.
#   bench/launch/run_launch_bench.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out="$build/bench/launch_bench.json"

TOVIK_BENCH_SHELL="$build/src/tovik-sanevo" \
TOVIK_BENCH_BARE_WINDOW="$build/bench/launch/launch_bench_bare_window" \
TOVIK_BENCH_PLATFORM_SERVER="$root/tests/support/platform_server.py" \
TOVIK_BENCH_PAGES="$here/pages" \
  "$root/tests/support/isolated.sh" --display -- \
  "$build/bench/launch_bench" --benchmark_out="$out" --benchmark_out_format=json

python3 - "$out" <<'PY'
import json, sys
runs = {b["name"].split("/")[1]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("run_type", "iteration") == "iteration"}
shell, bare = runs["shell"], runs["bare_window"]
time_ratio = shell["real_time"] / bare["real_time"]
pss_ratio = shell["pss_kib"] / bare["pss_kib"]
print(f"launch to load: shell {shell['real_time']:.0f} ms, bare window {bare['real_time']:.0f} ms, "
      f"ratio {time_ratio:.3f} (goal at most 0.95)")
print(f"summed PSS:     shell {shell['pss_kib'] / 1024:.1f} MiB, bare window {bare['pss_kib'] / 1024:.1f} MiB, "
      f"ratio {pss_ratio:.3f} (goal at most 1.05)")
PY
