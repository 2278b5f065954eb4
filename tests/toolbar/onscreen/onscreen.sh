#!/bin/bash
# onscreen.sh HOST LIBRARY SHOT
# Runs the toolbar host on the FLTK backend under a virtual X server, rests the mouse on
# button 2, takes a screenshot into SHOT, checks that the balloon's light yellow is on the
# screen below and right of the cursor and that the toolbar on the screen has the very
# pixels of the headless render, clicks, and checks that the host printed the button's
# command and ended. Exits 77 (skipped) when the X tools are missing.
set -u
prog=$1 lib=$2 shot=$3
for tool in xvfb-run xdotool import; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
# ImageMagick's own programs, not a wrapper found earlier on PATH.
convert=/usr/bin/convert compare=/usr/bin/compare
[ -x /usr/bin/convert-im6.q16 ] && convert=/usr/bin/convert-im6.q16
[ -x /usr/bin/compare-im6.q16 ] && compare=/usr/bin/compare-im6.q16
if [ -z "${TOOLBAR_INSIDE_XVFB:-}" ]; then
  TOOLBAR_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" "$@"
fi
out=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$out" "$work"' EXIT
TAX_TOOLKIT=headless "$prog" --library "$lib" --dump "$work/headless.ppm" > /dev/null 2>&1 ||
  { echo "the headless render failed"; exit 1; }
TAX_TOOLKIT=fltk "$prog" --library "$lib" --quit-on 1002 > "$out" 2>&1 &
pid=$!
win=$(timeout 30 xdotool search --sync --name "^Toolbar host$" | head -1)
if [ -z "$win" ]; then
  echo "the host window did not appear"; cat "$out"; kill "$pid" 2> /dev/null; exit 1
fi
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"
# Without a window manager the toolkit draws the window's caption, 24 pixels above the client
# area, inside the X window.
Y=$((Y + 24))
# Button 2 (command 1002) of the toolbar: x 25..48, y 3..24 of the client area.
bx=37 by=14
xdotool mousemove --window "$win" "$bx" "$((by + 24))"
sleep 1.5
import -window root "$shot" || { echo "no screenshot"; kill "$pid"; exit 1; }
# The balloon's border starts 16 pixels below and right of the cursor; just inside it the
# balloon's background shows.
px=$((X + bx + 16 + 1)) py=$((Y + by + 16 + 1))
colour=$("$convert" "$shot" -crop "1x1+$px+$py" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1)
toolbar=$("$convert" "$shot" -crop "1x1+$((X + 10))+$((Y + 1))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1)
size=$(head -2 "$work/headless.ppm" | tail -1)
"$convert" "$shot" -crop "${size/ /x}+$X+$Y" +repage "$work/screen.ppm"
differ=$("$compare" -metric AE "$work/screen.ppm" "$work/headless.ppm" null: 2>&1)
xdotool click 1
for _ in $(seq 1 100); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
  echo "the host did not end after the click"; kill "$pid"; cat "$out"; exit 1
fi
wait "$pid"
code=$?
cat "$out"
echo "balloon pixel at $px,$py: $colour; toolbar pixel: $toolbar; pixels unlike the headless toolbar: $differ"
echo "screenshot: $shot"
[ "$code" -eq 0 ] || { echo "exit code $code"; exit 1; }
[ "$colour" = "#FFFFE0" ] || { echo "no balloon under the cursor"; exit 1; }
[ "$toolbar" = "#C0C0C0" ] || { echo "no toolbar face at the top of the window"; exit 1; }
[ "$differ" = "0" ] || { echo "the toolbar on screen differs from its headless render"; exit 1; }
grep -qx "WM_COMMAND 1002 0" "$out" || { echo "the click did not reach the host"; exit 1; }
