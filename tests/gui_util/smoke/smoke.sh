#!/bin/bash
# smoke.sh PROGRAM RESOURCE_DIR SHOT
# Runs PROGRAM under a virtual X server (Xvfb), finds its message box by title, takes a
# screenshot of the screen into SHOT, presses Return and checks that the program ended
# with code 0 and printed "result 1". Then runs its task window (SHOT with "-task" before
# the extension), takes a screenshot and ends it with the key q. Exits 77 (skipped) when
# the X tools are missing.
set -u
prog=$1 resdir=$2 shot=$3
for tool in Xvfb xdotool import; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# A virtual X server of our own, on a display number picked at random and locked by Xvfb
# itself (it refuses a number in use), so that runs in parallel, ours or anyone's, never
# share a display. Xvfb writes the number to fd 3 once it accepts clients. -noreset: without
# it the server resets whenever its last client leaves and refuses a client arriving meanwhile.
work=$(mktemp -d)
xvfb=
trap 'if [ -n "$xvfb" ]; then kill "$xvfb" 2> /dev/null; fi; rm -rf "$work"' EXIT
for _ in $(seq 1 20); do
  n=$((RANDOM % 900 + 100))
  : > "$work/display"
  Xvfb ":$n" -displayfd 3 -nolisten tcp -noreset -screen 0 800x600x24 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 1 100); do
    { [ -s "$work/display" ] || ! kill -0 "$xvfb" 2> /dev/null; } && break
    sleep 0.1
  done
  [ -s "$work/display" ] && kill -0 "$xvfb" 2> /dev/null && break
  kill "$xvfb" 2> /dev/null
  xvfb=
done
if [ -z "$xvfb" ]; then
  echo "the virtual X server did not start"; cat "$work/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -1 "$work/display")"
out=$work/out

# run_until TITLE SHOT KEY EXPECTED PRE [ARGS...]: starts the program, waits for the window
# TITLE, takes the screenshot, runs the xdotool arguments PRE (if any), presses KEY and
# checks the exit code and the line EXPECTED.
run_until() {
  local title=$1 shotfile=$2 key=$3 expected=$4 pre=$5
  shift 5
  TAX_TOOLKIT=fltk "$prog" "$resdir" "$@" > "$out" 2>&1 &
  local pid=$!
  local win
  win=$(timeout 30 xdotool search --sync --onlyvisible --name "$title" | head -1)
  if [ -z "$win" ]; then
    echo "the window '$title' did not appear"; cat "$out"; kill "$pid" 2> /dev/null; return 1
  fi
  sleep 1
  import -window root "$shotfile" || echo "warning: no screenshot"
  if [ -n "$pre" ]; then
    # shellcheck disable=SC2086
    xdotool $pre
    sleep 0.5
  fi
  [ -n "$pre" ] || xdotool windowfocus --sync "$win" 2> /dev/null || true
  xdotool key --clearmodifiers "$key"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2> /dev/null; then
    echo "the program did not end after $key"; kill "$pid"; cat "$out"; return 1
  fi
  wait "$pid"
  local code=$?
  cat "$out"
  [ "$code" -eq 0 ] || { echo "exit code $code"; return 1; }
  grep -qx "$expected" "$out" || { echo "expected '$expected'"; return 1; }
  echo "screenshot: $shotfile"
}

run_until "Sendora smoke test" "$shot" Return "result 1" "" || exit 1
# In the task scenario a click on the third entry of the dialog's list ("Manitoba") must
# reach the program as a selection, and after a click into the painted window the Down key
# must reach that window as key 302.
run_until "Smoke task" "${shot%.png}-task.png" q "task done, list selection 2, child key 302" \
  "mousemove 420 164 click 1 sleep 0.3 mousemove 150 150 click 1 sleep 0.3 key Down" --task || exit 1
