#!/usr/bin/env bash
# The compiler of the fuzz build: Debian's clang 14 cannot compile this C++23 tree against
# libstdc++ 12; clang 16 with its runtime libraries (libFuzzer among them) can.
exec "$(dirname "$0")/../scripts/install-deps.sh" clang-16 libclang-rt-16-dev
