# Sourced by the end-to-end tests of lvsaver and its idle sources: a scratch HOME and
# XDG_RUNTIME_DIR (so the compositor's Wayland socket, its Xwayland's authority file, the
# watcher's settings and everything a desktop keeps there are the test's own), a headless
# mutter or kwin_wayland started in them, its Xwayland, and helpers to wait for what a program
# prints and for a show's pixels. Run the test under with-xvfb (a network namespace of its
# own, so Xwayland's, the watcher's and the shows' abstract sockets are private) and
# dbus-run-session (a session bus of its own).
scratch=$(mktemp -d)
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
# No system bus: whatever logind says of the machine's own sessions stays out of the test.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$scratch/no-system-bus
# Xwayland's sockets go where every X server's do; a desktop's start-up makes the folder so.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix

fail() {
  echo "$test_name: $*" >&2
  local log
  for log in "$scratch"/*.log; do
    [ -f "$log" ] || continue
    echo "--- ${log##*/}" >&2
    tail -n 15 "$log" >&2
  done
  exit 1
}

# in_background NAME COMMAND...: runs the command with its output in $scratch/NAME.log; it is
# ended with the test. Its process id is in $last_pid.
in_background() {
  local name=$1
  shift
  "$@" >"$scratch/$name.log" 2>&1 &
  last_pid=$!
  pids+=("$last_pid")
}

source "$(dirname "${BASH_SOURCE[0]}")/wait-for.sh"

# The compositor on a Wayland socket in the scratch runtime folder, WAYLAND_DISPLAY naming it
# once it listens.
wayland_listens() { [ -S "$XDG_RUNTIME_DIR/wayland-lv" ]; }
start_mutter() {
  in_background mutter mutter --wayland --headless --virtual-monitor 1280x720 \
    --wayland-display wayland-lv
  compositor=$last_pid
  wait_for 20 wayland_listens || fail "mutter did not start"
  export WAYLAND_DISPLAY=wayland-lv
}
# A mouse and a keyboard on mutter's remote desktop for the rest of the test (mutter-input):
# move_pointer moves the pointer by 40, 30 pixels, press_key presses Shift; each returns once
# mutter has taken the input. Xwayland learns where the pointer is only while it is over one of
# its windows, so a test moves the pointer only to end a show and presses a key for input while
# none runs.
start_input() {
  mkfifo "$scratch/input.in"
  # Open for reading and writing, the pipe neither blocks here nor ends while the test runs.
  exec {input_in}<>"$scratch/input.in"
  "$(dirname "${BASH_SOURCE[0]}")/mutter-input" <&"$input_in" >"$scratch/input.log" 2>&1 &
  pids+=("$!")
  next_line input ready 10
}
give_input() {
  echo "$*" >&"$input_in"
  next_line input done 5
}
move_pointer() { give_input move 40 30; }
press_key() { give_input key; }
# The packaged kwin_wayland carries file capabilities that a container may refuse to execute;
# a plain copy runs as any program does.
start_kwin() {
  cp "$(command -v kwin_wayland)" "$scratch/kwin_wayland"
  QT_QPA_PLATFORM=offscreen in_background kwin "$scratch/kwin_wayland" --virtual \
    --width 1280 --height 720 --socket wayland-lv --xwayland
  compositor=$last_pid
  wait_for 20 wayland_listens || fail "kwin_wayland did not start"
  export WAYLAND_DISPLAY=wayland-lv
}

# Lines a program prints, one notice each: next_line NAME EXPECTED SECONDS checks that the next
# line of $scratch/NAME.log not read before comes within SECONDS and is EXPECTED;
# no_line NAME SECONDS that none comes in that time.
declare -A lines_read
has_new_line() { [ "$(wc -l <"$scratch/$1.log")" -gt "${lines_read[$1]:-0}" ]; }
next_line() {
  wait_for "$3" has_new_line "$1" || fail "$1 printed no \"$2\" within $3 s"
  lines_read[$1]=$((${lines_read[$1]:-0} + 1))
  local line
  line=$(sed -n "${lines_read[$1]}p" "$scratch/$1.log")
  [ "$line" = "$2" ] || fail "$1 printed \"$line\" where \"$2\" was due"
}
no_line() {
  sleep "$2"
  ! has_new_line "$1" || fail "$1 printed \"$(tail -n 1 "$scratch/$1.log")\" too early"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# DISPLAY (and XAUTHORITY, where the compositor made one) for the compositor's Xwayland, its
# child, once it takes clients: the display and the authority file are named in its arguments.
xwayland_args() { ps -o args= --ppid "$compositor" | grep -m 1 '^[^ ]*Xwayland '; }
has_xwayland() { xwayland_args >/dev/null; }
takes_x_clients() { xdpyinfo >/dev/null 2>&1; }
use_xwayland() {
  wait_for 20 has_xwayland || fail "the compositor started no Xwayland"
  local args
  args=$(xwayland_args)
  DISPLAY=$(awk '{print $2}' <<<"$args")
  export DISPLAY
  if [[ $args =~ -auth\ ([^ ]+) ]]; then export XAUTHORITY=${BASH_REMATCH[1]}; fi
  wait_for 20 takes_x_clients || fail "Xwayland on $DISPLAY takes no clients"
}

# The window of a running show on the X display, if one is mapped.
show_window() {
  xdotool search --onlyvisible --name '^Corvantis Lumivane ScreenSaver$' 2>/dev/null | head -n 1
}
show_shown() { [ -n "$(show_window)" ]; }
# window_pixel_is X Y RRGGBB: the show's window has about that colour there.
window_pixel_is() {
  local window
  window=$(show_window)
  [ -n "$window" ] && "$(dirname "${BASH_SOURCE[0]}")/pixel-is" "$@" "$window" 2>/dev/null
}

# A show of one red photo on a field of RRGGBB, in $show: make_show LVBUILD RUNTIME RRGGBB.
make_show() {
  convert -size 64x48 xc:'#ff0000' "$scratch/red.jpg"
  show="$scratch/Garden show.scr"
  "$1" -o "$show" --runtime "$2" "$scratch/red.jpg:60:$3" >/dev/null
}
# The watcher installed for $show with a wait of three seconds (uninstalled with the test):
# install_watcher LVSAVER.
install_watcher() {
  lvsaver=$1
  trap '"$lvsaver" --uninstall >/dev/null 2>&1 || true; cleanup' EXIT
  "$lvsaver" --install "$show" --wait 0.05 || fail "lvsaver --install failed"
  "$lvsaver" --status | grep -qx 'Watcher runs: yes' || fail "no watcher runs"
}
show_gone() { ! show_shown; }
