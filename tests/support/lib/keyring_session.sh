#!/usr/bin/env bash
# Runs inside a private session bus: unlocks a fresh keyring with a throwaway
# password, then runs the command. The daemon leaves with the bus.
set -euo pipefail

keyring_env=$(printf '%s' "throwaway-test-password" | gnome-keyring-daemon --unlock --components=secrets)
while IFS='=' read -r name value; do
  case $name in
    GNOME_KEYRING_CONTROL | SSH_AUTH_SOCK | GNOME_KEYRING_PID) export "$name=$value" ;;
  esac
done <<<"$keyring_env"

exec "$@"
