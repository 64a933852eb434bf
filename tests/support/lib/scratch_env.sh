# shellcheck shell=bash
# Shared by the test runners: a scratch home and XDG folders under one folder,
# so nothing the command under test writes reaches the real user's files.

# make_scratch_env FOLDER: creates the folders and exports the variables.
make_scratch_env() {
  local root=$1
  mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime" "$root/work"
  chmod 0700 "$root/runtime"
  export HOME="$root/home"
  export XDG_CONFIG_HOME="$root/config"
  export XDG_DATA_HOME="$root/data"
  export XDG_CACHE_HOME="$root/cache"
  export XDG_RUNTIME_DIR="$root/runtime"
  export TOVIK_TEST_SCRATCH="$root/work"
  export NO_AT_BRIDGE=1
  unset DBUS_SESSION_BUS_ADDRESS
}

# new_scratch_folder: prints a fresh folder of its own for this run.
new_scratch_folder() {
  mktemp -d "${TMPDIR:-/tmp}/tovik-test.XXXXXXXX"
}

# remove_scratch_folder FOLDER: removes it; a process that is still going down
# may write for a moment, so one more try, and a warning rather than a failure.
remove_scratch_folder() {
  rm -rf "$1" 2>/dev/null || { sleep 0.2; rm -rf "$1"; } || echo "test support: could not remove $1" >&2
}

# run_with_keyring COMMAND...: runs COMMAND on a private session bus with an
# unlocked Secret Service; returns COMMAND's status.
run_with_keyring() {
  dbus-run-session -- bash "$(dirname "${BASH_SOURCE[0]}")/keyring_session.sh" "$@"
}
