# Sourced by lvsaver's end-to-end tests on a plain X11 session: waiting for a condition, the
# test's own show running or not, and input through XTest. The test sets $show (the show
# file) and defines fail.

source "$(dirname "${BASH_SOURCE[0]}")/wait-for.sh"
# Only the show of this test's own file: other tests may run shows of the same name.
show_running() { pgrep -f -- "^$show" >/dev/null; }
# no_show_for SECONDS: no show starts in that time.
no_show_for() {
  local until=$((SECONDS + $1))
  while [ $SECONDS -lt "$until" ]; do
    ! show_running || return 1
    sleep 0.2
  done
}
# There and back: a pointer in a corner still moves.
nudge() { xdotool mousemove_relative -- 20 20 mousemove_relative -- -20 -20; }
# The show's end, once input came; input goes on while it runs, as a user's would (a loaded
# machine may deliver the first motion before the show holds the pointer).
nudged_and_gone() { ! show_running || { sleep 0.5 && ! show_running; } || { nudge && false; }; }
ended() { wait_for 10 nudged_and_gone || fail "the show did not end on input"; }
