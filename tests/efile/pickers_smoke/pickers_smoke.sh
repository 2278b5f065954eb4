#!/bin/bash
# pickers_smoke.sh PROGRAM WORKSPACE SHOT
# Runs PROGRAM (the Federal batch picker) in a copy of the workspace WORKSPACE (the sample
# workspace) under a virtual X server of its own, waits for the dialog "Batch F0000001.PRO",
# selects the second client document with the keyboard so that its details show, takes a
# screenshot of the screen into SHOT, presses Escape and checks that the program ended with
# code 0 reporting Cancel with nothing chosen.
# Exits 77 (skipped) when the X tools are missing.
set -u
prog=$1 workspace=$2 shot=$3
for tool in Xvfb xdotool import; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# The display number is picked at random and locked by Xvfb itself (it refuses one in use);
# Xvfb writes it to fd 3 once it accepts clients, so parallel runs never share a display.
work=$(mktemp -d)
xvfb=
pid=
trap 'for p in $pid $xvfb; do kill "$p" 2> /dev/null; done; rm -rf "$work"' EXIT
for _ in $(seq 1 20); do
  n=$((RANDOM % 900 + 100))
  : > "$work/display"
  Xvfb ":$n" -displayfd 3 -nolisten tcp -screen 0 800x600x24 3> "$work/display" 2> "$work/xvfb.log" &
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
# The number comes before the server answers for sure (under load it was seen refusing the
# first clients): wait until a client gets through.
ready=
for _ in $(seq 1 100); do
  xdotool getdisplaygeometry > /dev/null 2>&1 && { ready=1; break; }
  sleep 0.1
done
if [ -z "$ready" ]; then
  echo "the virtual X server on $DISPLAY does not answer"; cat "$work/xvfb.log"; exit 1
fi

# A copy, so that the build's sample workspace stays as it was made.
cp -r "$workspace" "$work/workspace" || exit 1
out=$work/out
TAX_TOOLKIT=fltk "$prog" "$work/workspace/efile" > "$out" 2>&1 &
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name "Batch F0000001.PRO" | head -1)
if [ -z "$win" ]; then
  echo "the picker did not appear on $DISPLAY"; cat "$out"; cat "$work/xvfb.log"; exit 1
fi
sleep 1
xdotool windowfocus --sync "$win" 2> /dev/null || true
xdotool key --clearmodifiers Down
sleep 0.5
import -window root "$shot" || echo "warning: no screenshot"
xdotool key --clearmodifiers Escape
for _ in $(seq 1 100); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
  echo "the picker did not close on Escape"; cat "$out"; exit 1
fi
wait "$pid"
code=$?
pid=
cat "$out"
[ "$code" -eq 0 ] || { echo "exit code $code"; exit 1; }
grep -qx "result 2, chosen 0" "$out" || { echo "expected 'result 2, chosen 0'"; exit 1; }
echo "screenshot: $shot"
