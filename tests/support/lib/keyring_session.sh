#!/usr/bin/env bash
# Runs inside a private session bus: unlocks a fresh keyring with a throwaway
# password, runs the command, then ends the keyring daemon and waits for it,
# since it does not reliably leave with the bus and may still be writing to
# the scratch folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/wait_until.sh"

secret_service_pid() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null |
    awk '$1 == "uint32" { print $2 }'
}

secret_service_known() {
  [ -n "$(secret_service_pid)" ]
}

# Gone, or a zombie nobody reaps: either way it no longer writes.
daemon_gone() {
  [ ! -r "/proc/$daemon_pid/stat" ] || [ "$(awk '{ print $3 }' "/proc/$daemon_pid/stat" 2>/dev/null)" = Z ]
}

keyring_env=$(printf '%s' "throwaway-test-password" | gnome-keyring-daemon --unlock --components=secrets)
while IFS='=' read -r name value; do
  case $name in
    GNOME_KEYRING_CONTROL | SSH_AUTH_SOCK) export "$name=$value" ;;
  esac
done <<<"$keyring_env"

# The daemon takes its bus name a moment after it reports; a client that came
# sooner would have the bus start a second, locked one.
wait_until 10 "the Secret Service did not appear on the session bus" secret_service_known
daemon_pid=$(secret_service_pid)

set +e
"$@"
status=$?
kill "$daemon_pid" 2>/dev/null
wait_until 5 "the keyring daemon $daemon_pid did not end" daemon_gone
exit "$status"
