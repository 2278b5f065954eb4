# Sourced by the on-screen tests: start_xvfb WIDTHxHEIGHT starts a virtual X server of the
# caller's own and exports DISPLAY; stop_xvfb ends it (call it from the caller's trap).
# The server chooses its display number itself (-displayfd without a number: it takes the
# first number whose sockets it can create and writes it to fd 3 once it accepts clients),
# so servers started at the same time, ours or anyone's, never take one another's number.
# -noreset: by default the server resets whenever its last client leaves, and a client that
# connects during the reset (the program starting while an xdotool call ends) is refused.
# Needs $work, a scratch folder of the caller.
xvfb_pid=

start_xvfb() {
  local size=$1
  : > "$work/display"
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${size}x24" 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2> /dev/null; } && break
    sleep 0.1
  done
  if [ -s "$work/display" ] && kill -0 "$xvfb_pid" 2> /dev/null; then
    export DISPLAY=":$(head -1 "$work/display")"
    return 0
  fi
  echo "the virtual X server did not start"
  cat "$work/xvfb.log"
  stop_xvfb
  return 1
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null; fi
  xvfb_pid=
}
