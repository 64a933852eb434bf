# shellcheck shell=bash
# The host names the tests use, plus any extra ones from TOVIK_TEST_HOSTS.

kBaseTestHosts=(app.tovik.ir web.tovik.ir tovik.ir a.tovik.ir x.y.tovik.ir other.example)

# test_host_names: prints one name a line; fails on a name that is no plain
# host name, since the names end up in the hosts file and the certificate.
test_host_names() {
  local name extra=()
  read -ra extra <<<"${TOVIK_TEST_HOSTS:-}"
  for name in "${kBaseTestHosts[@]}" "${extra[@]}"; do
    if [[ ! $name =~ ^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$ ]]; then
      echo "TOVIK_TEST_HOSTS: not a host name: '$name'" >&2
      return 1
    fi
    printf '%s\n' "$name"
  done
}
