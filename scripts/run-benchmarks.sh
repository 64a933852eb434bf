#!/usr/bin/env bash
# Runs every benchmark of a build folder: the plain ones directly, those that need a
# display, a Secret Service or the stand-in platform inside the private test namespace.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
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
echo "== launch_bench"
"$root/bench/launch/run_launch_bench.sh" "$build"
