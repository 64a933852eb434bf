#!/usr/bin/env bash
# Runs a command with a scratch HOME and XDG folders on a private session bus
# with an unlocked Secret Service, so that credential stores can be tested
# without touching the real user's keyring. No namespaces, no root needed.
#
#   with_secret_service.sh -- COMMAND [ARGS...]
#
# COMMAND also gets TOVIK_TEST_SCRATCH (removed afterwards). The exit status is COMMAND's.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/scratch_env.sh"

[ "${1:-}" = "--" ] && shift
if [ $# -eq 0 ]; then
  echo "usage: with_secret_service.sh -- COMMAND [ARGS...]" >&2
  exit 2
fi

make_scratch_folder
trap 'remove_scratch_folder "$scratch"' EXIT
make_scratch_env "$scratch"
# Without a display no password prompt can appear and block a store.
unset DISPLAY WAYLAND_DISPLAY

set +e
run_with_keyring "$@" {scratch_lock_fd}>&-
status=$?
set -e
exit "$status"
