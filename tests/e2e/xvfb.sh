# Sourced by the on-screen tests: start_xvfb WIDTHxHEIGHT starts a virtual X server of the
# caller's own and exports DISPLAY. The display number is picked at random and locked by
# Xvfb itself (it refuses a number in use), so runs in parallel never share a display; Xvfb
# writes the number to fd 3 once it accepts clients. stop_xvfb ends it (the caller's trap).
# Needs $work, a scratch folder of the caller.
xvfb_pid=

start_xvfb() {
  local size=$1 n
  for _ in $(seq 1 20); do
    n=$((RANDOM % 900 + 100))
    : > "$work/display"
    Xvfb ":$n" -displayfd 3 -nolisten tcp -screen 0 "${size}x24" 3> "$work/display" 2> "$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
      { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2> /dev/null; } && break
      sleep 0.1
    done
    if [ -s "$work/display" ] && kill -0 "$xvfb_pid" 2> /dev/null; then
      export DISPLAY=":$(head -1 "$work/display")"
      return 0
    fi
    kill "$xvfb_pid" 2> /dev/null
    xvfb_pid=
  done
  echo "the virtual X server did not start"
  cat "$work/xvfb.log"
  return 1
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null; fi
  xvfb_pid=
}
