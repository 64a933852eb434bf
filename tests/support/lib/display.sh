# shellcheck shell=bash
# A private X server (and window manager) for one run. Both are children of
# the calling shell; the caller stops them with stop_display.

source "$(dirname "${BASH_SOURCE[0]}")/wait_until.sh"

display_pids=()

# start_display FOLDER: starts Xvfb on a display of the run's own and exports DISPLAY.
# Needs private mount and network namespaces.
start_display() {
  local dir=$1 number=""
  local fifo="$dir/displayfd"
  mkfifo "$fifo"
  # X lock files name a process id, which means nothing across process
  # namespaces: each run gets its own socket folder (the network namespace
  # already makes the abstract socket private) and the server takes no lock.
  # Every run is then display 0, so the compiled keymap, named after the
  # display, needs a private folder as well.
  [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
  mount -t tmpfs -o mode=1777,size=1m tmpfs /tmp/.X11-unix
  [ ! -d /var/lib/xkb ] || mount -t tmpfs -o mode=0755,size=4m tmpfs /var/lib/xkb
  Xvfb -displayfd 3 -nolock -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$fifo" </dev/null >"$dir/xvfb.log" 2>&1 &
  display_pids+=($!)
  read -r -t 15 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "isolated.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  wait_until 10 "Xvfb on $DISPLAY accepts no connections" xprop -root -display "$DISPLAY" _NET_SUPPORTED
}

# start_window_manager FOLDER: starts openbox on DISPLAY and waits until it manages the screen.
start_window_manager() {
  local dir=$1
  openbox --sm-disable </dev/null >"$dir/openbox.log" 2>&1 &
  display_pids+=($!)
  wait_until 10 "openbox does not manage $DISPLAY" window_manager_running
}

window_manager_running() {
  xprop -root -display "$DISPLAY" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

stop_display() {
  local pid
  for pid in "${display_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${display_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  display_pids=()
}
