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

kScratchPattern="${TMPDIR:-/tmp}/tovik-test."

# make_scratch_folder: makes a fresh folder of this run's own in $scratch, and
# keeps a lock in it for as long as this shell lives ($scratch_lock_fd; close
# it for children). Folders whose run was killed outright, as by a test's
# time-out, have a free lock and go first.
make_scratch_folder() {
  sweep_dead_scratch_folders
  scratch=$(mktemp -d "${kScratchPattern}XXXXXXXX")
  # Locked under another name first: a sweep never sees a lock nobody holds yet.
  exec {scratch_lock_fd}>"$scratch/.owner-lock.new"
  flock -n "$scratch_lock_fd"
  mv "$scratch/.owner-lock.new" "$scratch/.owner-lock"
}

sweep_dead_scratch_folders() {
  local folder
  for folder in "$kScratchPattern"*; do
    [ -f "$folder/.owner-lock" ] || continue
    if (exec {fd}<"$folder/.owner-lock" && flock -n "$fd") 2>/dev/null; then
      rm -rf "$folder" 2>/dev/null || true
    fi
  done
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
