#!/usr/bin/env bash
# Runs a command in a private mount, network and process namespace where the
# test host names point at this machine and a throwaway test CA is trusted.
# Nothing outside the namespace changes, and parallel runs do not collide.
#
#   isolated.sh [--display] [--wm] [--keyring] -- COMMAND [ARGS...]
#
# --display  a private Xvfb server (DISPLAY is set)
# --wm       also openbox on it (implies --display)
# --keyring  a private session bus with an unlocked Secret Service
#
# COMMAND gets TOVIK_TEST_CERT, TOVIK_TEST_KEY (a server certificate for all
# test host names and 127.0.0.1), TOVIK_TEST_CA and TOVIK_TEST_SCRATCH (removed
# afterwards), a scratch HOME and XDG folders. The exit status is COMMAND's.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/scratch_env.sh"

usage() {
  echo "usage: isolated.sh [--display] [--wm] [--keyring] -- COMMAND [ARGS...]" >&2
  exit 2
}

display=0 wm=0 keyring=0
while [ $# -gt 0 ]; do
  case $1 in
    --display) display=1 ;;
    --wm) display=1 wm=1 ;;
    --keyring) keyring=1 ;;
    --) shift; break ;;
    *) usage ;;
  esac
  shift
done
[ $# -gt 0 ] || usage

# A new process namespace, killed as a whole when unshare ends, takes every
# helper the run started with it, whatever way the run ends; unshare in turn
# ends with this script, even when it is killed outright.
namespaces=(--mount --net --pid --fork --kill-child --mount-proc)
if [ "$(id -u)" -ne 0 ]; then
  if ! unshare --user --map-root-user true 2>/dev/null; then
    echo "isolated.sh: this kernel does not allow user namespaces; run as root or enable them" \
      "(sysctl kernel.unprivileged_userns_clone=1 or user.max_user_namespaces)" >&2
    exit 1
  fi
  namespaces=(--user --map-root-user "${namespaces[@]}")
fi

make_scratch_folder
unshare_pid=""
cleanup() {
  if [ -n "$unshare_pid" ]; then
    kill -KILL "$unshare_pid" 2>/dev/null || true
    wait "$unshare_pid" 2>/dev/null || true
  fi
  remove_scratch_folder "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# An explicit copy of stdin: a background job would otherwise read /dev/null.
exec {stdin_copy}<&0
setpriv --pdeathsig KILL unshare "${namespaces[@]}" bash "$here/lib/isolated_inside.sh" "$scratch" "$display" "$wm" "$keyring" "$@" \
  <&"$stdin_copy" {stdin_copy}<&- {scratch_lock_fd}>&- &
unshare_pid=$!
set +e
wait "$unshare_pid"
status=$?
set -e
unshare_pid=""
exit "$status"
