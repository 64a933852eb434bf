#!/usr/bin/env bash
# Runs one framework benchmark inside the private test namespace with a display:
#   bench/framework/run.sh framework_roundtrip_bench [BUILD_DIR] [benchmark flags...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
name=${1:?usage: run.sh BENCH_NAME [BUILD_DIR] [flags...]}
build=${2:-$root/build}
shift $(( $# >= 2 ? 2 : 1 ))
exec "$root/tests/support/isolated.sh" --display -- "$build/bench/$name" "$@"
