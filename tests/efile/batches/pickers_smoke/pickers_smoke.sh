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

# A virtual X server of our own (tests/e2e/xvfb.sh: the server picks its display number, no
# reset when a client leaves), so that parallel runs never share a display.
work=$(mktemp -d)
pid=
source "$(dirname "$0")/../../../e2e/xvfb.sh"
trap 'if [ -n "$pid" ]; then kill "$pid" 2> /dev/null; fi; stop_xvfb; rm -rf "$work"' EXIT
start_xvfb 800x600 || exit 1

# A copy, so that the build's sample workspace stays as it was made.
cp -r "$workspace" "$work/workspace" || exit 1
out=$work/out
TAX_TOOLKIT=fltk "$prog" "$work/workspace/efile" > "$out" 2>&1 &
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name "Batch F0000001.PRO" | head -1)
if [ -z "$win" ]; then
  echo "the picker did not appear on $DISPLAY"; cat "$out"; exit 1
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

# With the mouse: Add takes the selected file, and a click on OK ends the picker with it
# (a clicked button takes the focus, so OK is not read as OK in the file list).
TAX_TOOLKIT=fltk "$prog" "$work/workspace/efile" > "$out" 2>&1 &
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name "Batch F0000001.PRO" | head -1)
if [ -z "$win" ]; then
  echo "the picker did not appear again"; cat "$out"; exit 1
fi
sleep 1
# Window coordinates: the client area lies below the 24-pixel caption that the toolkit draws
# when no window manager runs.
xdotool mousemove --window "$win" 334 79 click 1
sleep 0.5
xdotool mousemove --window "$win" 469 43 click 1
for _ in $(seq 1 100); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
  echo "the picker did not close on a click on OK"; cat "$out"; exit 1
fi
wait "$pid"
code=$?
pid=
cat "$out"
[ "$code" -eq 0 ] || { echo "exit code $code"; exit 1; }
grep -qx "result 1, chosen 1" "$out" || { echo "expected 'result 1, chosen 1'"; exit 1; }
echo "screenshot: $shot"
