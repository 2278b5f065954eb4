#!/bin/bash
# smoke.sh PROGRAM RESOURCE_DIR SHOT
# Runs PROGRAM under a virtual X server, finds its message box by title, takes a
# screenshot of the screen into SHOT, presses Return and checks that the program ended
# with code 0 and printed "result 1". Exits 77 (skipped) when the X tools are missing.
set -u
prog=$1 resdir=$2 shot=$3
for tool in xvfb-run xdotool import; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${SMOKE_INSIDE_XVFB:-}" ]; then
  SMOKE_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" "$@"
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
TAX_TOOLKIT=fltk "$prog" "$resdir" > "$out" 2>&1 &
pid=$!
win=$(timeout 30 xdotool search --sync --name "Sendora smoke test" | head -1)
if [ -z "$win" ]; then
  echo "the message box did not appear"; cat "$out"; kill "$pid" 2> /dev/null; exit 1
fi
sleep 1
import -window root "$shot" || echo "warning: no screenshot"
xdotool windowfocus --sync "$win" 2> /dev/null || true
xdotool key --clearmodifiers Return
for _ in $(seq 1 100); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
  echo "the program did not end after Return"; kill "$pid"; cat "$out"; exit 1
fi
wait "$pid"
code=$?
cat "$out"
[ "$code" -eq 0 ] || { echo "exit code $code"; exit 1; }
grep -qx "result 1" "$out" || { echo "the box did not answer 1"; exit 1; }
echo "screenshot: $shot"
