# shellcheck shell=bash
# wait_until SECONDS MESSAGE COMMAND...: polls COMMAND until it succeeds; after
# SECONDS writes MESSAGE to standard error and fails.
wait_until() {
  local seconds=$1 message=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "test support: $message" >&2
      return 1
    fi
    sleep 0.05
  done
}
