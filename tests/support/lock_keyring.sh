#!/usr/bin/env bash
# Locks the default collection of the session bus's Secret Service (the keyring that
# isolated.sh --keyring unlocked), as a screen lock or a timeout would. A later store
# call then needs an unlock prompt, which opens on the display where there is one.
#
#   lock_keyring.sh
set -euo pipefail

call() {
  gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets \
    --method "org.freedesktop.Secret.Service.$1" "$2"
}

collection=$(call ReadAlias default | sed -E "s/^\(objectpath '([^']*)',\)$/\1/")
case $collection in
  /org/freedesktop/secrets/collection/*) ;;
  *) echo "lock_keyring.sh: no default collection ($collection)" >&2; exit 1 ;;
esac
call Lock "['$collection']" >/dev/null
