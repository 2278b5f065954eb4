#!/bin/bash
# onscreen.sh SENDORA SEED WORKSPACE SHOTDIR
# On screen, under a virtual X server of its own (1024 x 768, no window manager): sendora runs
# on a copy of the sample workspace that SEED has filled with earlier transmissions, their
# reports and news, first in English, then in French. In each language it opens, by the View
# menu and the keyboard, the transmission list (SHOTDIR/xmitlist-en.png), with Enter the report
# window of the newest transmission, an X12 batch (xmitreport-en.png: its history), then with
# the mouse its 151 report (report151-en.png), the ACK report of the oldest transmission, a
# fixed-record batch (reportack-en.png), and the news window (news-en.png); File > Exit ends
# the program, which must exit with status 0. The same with -fr for French.
# Exits 77 (skipped) when the X tools are missing.
set -u
prog=$(realpath "$1") seed=$(realpath "$2") workspace=$3 shots=$4
for tool in Xvfb xdotool import; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pid=
source "$(dirname "$0")/../../../e2e/xvfb.sh"
trap 'if [ -n "$pid" ]; then kill "$pid" 2> /dev/null; fi; stop_xvfb; rm -rf "$work"' EXIT
start_xvfb 1024x768 || exit 1
mkdir -p "$shots"

fail() {
  echo "FAIL: $*"
  [ -f "$work/out" ] && cat "$work/out"
  exit 1
}

# Where the windows' controls are on this screen: every window is 440 x 212 dialog units,
# centred over the task window; their buttons lie on one row.
row=557
line() { echo $((253 + 17 * $1)); }  # the list line n (from 0) of a window
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.7; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.7; }
shot() { import -window root "$shots/$1" || echo "warning: no screenshot $1"; }
alive() { kill -0 "$pid" 2> /dev/null || fail "sendora ended: $1"; }

# run LANG FRENCH TITLE LISTKEY NEWSKEY EXITKEY
run() {
  local lang=$1 french=$2 title=$3 listkey=$4 newskey=$5 exitkey=$6 win
  rm -rf "$work/ws"
  cp -r "$workspace" "$work/ws" || fail "cannot copy the workspace"
  "$seed" "$work/ws/efile" || fail "cannot seed the workspace"
  printf '[Application]\r\nUse_French=%s\r\n' "$french" > "$work/ws/Q7K_USR.ini"
  (cd "$work/ws/efile" && TAX_TOOLKIT=fltk exec "$prog") > "$work/out" 2>&1 &
  pid=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  [ -n "$win" ] || fail "no window titled '$title'"
  sleep 1
  xdotool windowfocus --sync "$win" 2> /dev/null || true

  key alt+v
  key "$listkey"
  alive "transmission list"
  shot "xmitlist-$lang.png"
  key Return
  alive "report window"
  shot "xmitreport-$lang.png"
  click 526 "$row"  # the second report button: the 151
  key Next Next
  alive "151 report"
  shot "report151-$lang.png"
  key Escape
  click 400 "$(line 3)"  # the oldest transmission, opened with a double click
  xdotool click --repeat 2 --delay 80 1
  sleep 1
  click 526 "$row"  # its second report button: the ACK
  alive "ACK report"
  shot "reportack-$lang.png"
  key Escape
  click 832 225  # the close box of the transmission list
  xdotool windowfocus --sync "$win" 2> /dev/null || true
  key alt+v
  key "$newskey"
  alive "news window"
  shot "news-$lang.png"
  key Escape
  xdotool windowfocus --sync "$win" 2> /dev/null || true
  key alt+f
  xdotool key --clearmodifiers "$exitkey"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2> /dev/null; then fail "$title: File > Exit did not end the program"; fi
  wait "$pid"
  local code=$?
  pid=
  [ "$code" -eq 0 ] || fail "$title: exit status $code"
  echo "$title: screenshots $shots/*-$lang.png"
}

run en 0 "Sendora - Electronic Filing" t r x
run fr 1 "Sendora - TED" t n q
