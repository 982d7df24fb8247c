# Sourced by the end-to-end shell tests' helpers (headless-compositor.sh, x11-saver.sh).

# wait_for SECONDS COMMAND...: until the command succeeds; false once SECONDS have passed.
wait_for() {
  local until=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt "$until" ] || return 1
    sleep 0.1
  done
}
