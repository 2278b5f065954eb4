#!/bin/bash
# sendora_smoke.sh SENDORA WORKSPACE SHOTDIR
# On screen, under a virtual X server of its own: sendora runs on a copy of the sample
# workspace and shows its task window maximised, with the English title and menu bar (a
# screenshot with the File menu open goes to SHOTDIR/sendora-en.png); sizing it to 100 x 100
# leaves it at least 635 x 440; File > Exit by keyboard (Alt+F, x) ends it with exit status 0.
# Then the same in French (Alt+F, q for Quitter; SHOTDIR/sendora-fr.png).
# Exits 77 (skipped) when the X tools are missing.
set -u
prog=$(realpath "$1") workspace=$2 shots=$3
for tool in Xvfb xdotool import; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
source "$(dirname "$0")/xvfb.sh"
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb 800x600 || exit 1
cp -r "$workspace" "$work/ws"
mkdir -p "$shots"

fail() {
  echo "FAIL: $*"
  [ -f "$work/out" ] && cat "$work/out"
  kill -0 "$xvfb_pid" 2> /dev/null || { echo "the virtual X server has ended:"; cat "$work/xvfb.log"; }
  exit 1
}

# run LANGUAGE TITLE EXIT_KEY SHOT
run() {
  local french=$1 title=$2 exitkey=$3 shot=$4
  printf '[Application]\r\nUse_French=%s\r\n' "$french" > "$work/ws/Q7K_USR.ini"
  (cd "$work/ws/efile" && TAX_TOOLKIT=fltk exec "$prog") > "$work/out" 2>&1 &
  local pid=$! win
  win=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  [ -n "$win" ] || { kill "$pid" 2> /dev/null; fail "no window titled '$title'"; }
  sleep 1
  [ "$(xdotool getwindowname "$win")" = "$title" ] || fail "title is '$(xdotool getwindowname "$win")'"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  # Maximised: the screen's width, and its height below the caption's place.
  [ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -ge 560 ] || fail "not maximised: ${WIDTH}x${HEIGHT}"
  # The maximised window with its File menu open.
  xdotool windowfocus --sync "$win" 2> /dev/null || true
  xdotool key --clearmodifiers alt+f
  sleep 0.5
  import -window root "$shot" || echo "warning: no screenshot"
  xdotool key --clearmodifiers Escape
  sleep 0.3
  xdotool windowsize "$win" 100 100
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$win")"
  [ "$WIDTH" -ge 635 ] && [ "$HEIGHT" -ge 440 ] || fail "sized down to ${WIDTH}x${HEIGHT}"
  echo "$title: sized to 100 x 100, kept ${WIDTH} x ${HEIGHT}"
  xdotool windowfocus --sync "$win" 2> /dev/null || true
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key --clearmodifiers "$exitkey"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2> /dev/null; then kill "$pid"; fail "$title: File > Exit did not end the program"; fi
  wait "$pid"
  local code=$?
  [ "$code" -eq 0 ] || fail "$title: exit status $code"
  echo "$title: ended with status 0; screenshot $shot"
}

run 0 "Sendora - Electronic Filing" x "$shots/sendora-en.png"
run 1 "Sendora - TED" q "$shots/sendora-fr.png"
