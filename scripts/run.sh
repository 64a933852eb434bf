#!/usr/bin/env bash
# Starts the shell; under a virtual display when there is none.
set -euo pipefail
program=$1; shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$program" "$@"
