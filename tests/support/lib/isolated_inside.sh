#!/usr/bin/env bash
# The part of isolated.sh that runs inside the new namespaces, as their first process.
#   isolated_inside.sh SCRATCH DISPLAY(0|1) WM(0|1) KEYRING(0|1) COMMAND...
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/scratch_env.sh"
source "$here/test_hosts.sh"
source "$here/test_ca.sh"
source "$here/display.sh"

scratch=$1 want_display=$2 want_wm=$3 want_keyring=$4
shift 4

# Without a second address, getaddrinfo with AI_ADDRCONFIG finds no IPv4
# address for the names in the hosts file.
# A user's PATH often lacks the sbin folders.
ip=$(PATH="$PATH:/usr/sbin:/sbin" command -v ip) || { echo "isolated.sh: no ip command (install iproute2)" >&2; exit 1; }
"$ip" link set lo up
"$ip" addr add 127.0.0.2/8 dev lo

host_list=$(test_host_names)
mapfile -t hosts <<<"$host_list"
{
  echo "127.0.0.1 localhost"
  echo "::1 localhost"
  for name in "${hosts[@]}"; do echo "127.0.0.1 $name"; done
} >"$scratch/hosts"
mount --bind "$scratch/hosts" /etc/hosts

# Names outside the hosts file are unknown at once, as on a network whose name
# server knows them not, rather than a name server that cannot be reached.
if [ -f /etc/nsswitch.conf ]; then
  sed -E 's/^hosts:.*/hosts: files/' /etc/nsswitch.conf >"$scratch/nsswitch.conf"
  mount --bind "$scratch/nsswitch.conf" /etc/nsswitch.conf
fi

system_bundle=/etc/ssl/certs/ca-certificates.crt
if [ ! -f "$system_bundle" ]; then
  echo "isolated.sh: $system_bundle is missing (install ca-certificates)" >&2
  exit 1
fi
make_test_ca "$scratch/tls" "${hosts[@]}"
cat "$system_bundle" "$scratch/tls/ca.crt" >"$scratch/ca-bundle.crt"
mount --bind "$scratch/ca-bundle.crt" "$system_bundle"

make_scratch_env "$scratch"
export TOVIK_TEST_CA="$scratch/tls/ca.crt"
export TOVIK_TEST_CERT="$scratch/tls/server.crt"
export TOVIK_TEST_KEY="$scratch/tls/server.key"

# Signals from outside reach this first process only when it handles them.
trap stop_display EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

if [ "$want_display" = 1 ]; then
  start_display "$scratch"
  [ "$want_wm" = 0 ] || start_window_manager "$scratch"
else
  unset DISPLAY WAYLAND_DISPLAY
fi

exec {stdin_copy}<&0
if [ "$want_keyring" = 1 ]; then
  run_with_keyring "$@" <&"$stdin_copy" {stdin_copy}<&- &
else
  "$@" <&"$stdin_copy" {stdin_copy}<&- &
fi
command_pid=$!
set +e
wait "$command_pid"
status=$?
set -e
exit "$status"
