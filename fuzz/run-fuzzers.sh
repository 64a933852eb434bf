#!/usr/bin/env bash
# Builds the fuzz targets with clang 16 (libFuzzer, ASan, UBSan) in their own build folder and
# runs all of them at once, each for FUZZ_SECONDS, on a scratch copy of its seeds (corpus,
# reproducers, inputs that must match) so that the committed ones stay small. Prints each
# target's executions and coverage; fails when any target found a crash, a leak, a hang or a broken property.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-$root/build-fuzz}
jobs=${JOBS:-4}
work=$build/work

"$root/fuzz/install-fuzz-deps.sh"

# Everything the targets link is instrumented for coverage; only the targets bring libFuzzer's main.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# libstdc++ 12 offers std::expected only where __cpp_concepts says 202002; clang 16 has what it
# needs but still says 201907.
flags+=" -D__cpp_concepts=202002L -Wno-macro-redefined"
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DTOVIK_FUZZ=ON -DTOVIK_BUILD_TESTS=OFF -DTOVIK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

rm -rf "$work"
targets=()
for folder in "$root"/fuzz/*/corpus; do
  name=$(basename "$(dirname "$folder")")
  targets+=("$name")
  mkdir -p "$work/$name/corpus"
  for seeds in corpus reproducers must_match; do
    if [ -d "$root/fuzz/$name/$seeds" ]; then cp "$root/fuzz/$name/$seeds"/* "$work/$name/corpus/"; fi
  done
done

echo "fuzzing ${#targets[@]} targets for ${seconds} s each; logs in $work/<target>/fuzz.log" >&2
pids=()
for name in "${targets[@]}"; do
  (
    cd "$work/$name"
    ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
      -artifact_prefix="$work/$name/" corpus >fuzz.log 2>&1
  ) &
  pids+=($!)
done

failed=0
printf '%-22s %14s %8s %8s  %s\n' target executions cov ft result
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  log=$work/$name/fuzz.log
  result=clean
  wait "${pids[$i]}" || result="FOUND (see $log)"
  if compgen -G "$work/$name/crash-*" >/dev/null || compgen -G "$work/$name/leak-*" >/dev/null ||
     compgen -G "$work/$name/timeout-*" >/dev/null || compgen -G "$work/$name/oom-*" >/dev/null; then
    result="FOUND (see $log)"
  fi
  [ "$result" = clean ] || failed=1
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$coverage")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$coverage")
  printf '%-22s %14s %8s %8s  %s\n' "$name" "${executions:--}" "${cov:--}" "${ft:--}" "$result"
done
exit $failed
