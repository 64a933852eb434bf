#!/usr/bin/env bash
# Runs every benchmark of a build folder: the plain ones directly, those that need a
# display, a Secret Service or the stand-in platform inside the private test namespace;
# then the benchmark report against the peers, written to BUILD/bench/report/.
#   scripts/run-benchmarks.sh [BUILD_DIR] [report flags, e.g. --rounds 7]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift $(( $# > 0 ? 1 : 0 ))
isolated="$root/tests/support/isolated.sh"

for name in url_bench base_match_bench context_bench signin_lock_bench; do
  echo "== $name"
  "$build/bench/$name"
done
echo "== signin_handoff_bench"
"$isolated" --keyring -- "$build/bench/signin_handoff_bench"
for name in framework_roundtrip_bench framework_base64_bench framework_memory_bench; do
  echo "== $name"
  "$root/bench/framework/run.sh" "$name" "$build"
done
echo "== report"
"$isolated" --display -- /usr/bin/python3 "$root/bench/report/run_report.py" "$build" "$build/bench/report" "$@"
