#!/bin/bash
# screens.sh SENDORA LAYOUTCHECK SEED WORKSPACE SHOTDIR
# On screen, under a virtual X server of its own (1024 x 768, no window manager), by keyboard:
# sendora runs on a copy of the sample workspace that SEED has filled with earlier
# transmissions and what came back for them, first in English, then in French. In each language
# it opens every dialog and window of the main road and checks, from the screen log the
# toolkit writes (TAX_TOOLKIT_LOG, platform/toolkit/screenlog.h), where the keyboard goes:
#   - Esc in the task window leaves the program running;
#   - the transmission set-up moves when its caption (drawn by the toolkit) is dragged; it
#     takes Tab once per radio group and the arrows within one, its
#     combo box's list opens and closes, its Destination Default dialog shows its labels with
#     their accents (each label's text, and its width as the screen draws it, against
#     LAYOUTCHECK's measure of the expected text);
#   - the client-path dialog: after a double click on the list the arrow keys only select,
#     Enter opens the selected entry;
#   - the Federal, Send, ESP and Transmit pickers take Tab and Esc, and Enter adds a file and
#     presses OK, without a click; the Federal picker's files list has no scroll bar;
#   - Transmit with the communication stand-in failing shows the transmission error window;
#     its Print, with no printer to print to, says why in a message box;
#   - the batch list, the batch content window (placed beside it, not over it), the
#     acknowledgment, statistics, transmission list, news and Datapac windows take the focus
#     when shown, Tab between their list and buttons, and close on Esc; the batch list moves
#     when its caption is dragged; made smaller, the task window keeps it inside;
#   - Alt+F4 ends the program with exit status 0;
# and no window shown reports a layout problem (a control outside its window, two controls
# overlapping, a text that does not fit). Screenshots of every window go to SHOTDIR as
# NAME-en.png and NAME-fr.png.
# Exits 77 (skipped) when the X tools are missing.
set -u
prog=$(realpath "$1") check=$(realpath "$2") seed=$(realpath "$3") workspace=$4 shots=$5
for tool in Xvfb xdotool import convert iconv; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pid=
source "$(dirname "$0")/xvfb.sh"
trap 'if [ -n "$pid" ]; then kill "$pid" 2> /dev/null; fi; stop_xvfb; rm -rf "$work"' EXIT
start_xvfb 1024x768 || exit 1
mkdir -p "$shots"
log=$work/screen.log
since=0
lang=

fail() {
  echo "FAIL ($lang): $*"
  echo "--- the screen log since the last step:"
  tail -n +"$((since + 1))" "$log" 2> /dev/null | iconv -f CP1252 -t UTF-8 | tail -40
  [ -f "$work/out" ] && { echo "--- the program's output:"; cat "$work/out"; }
  exit 1
}

# The log's lines since the last step, in UTF-8.
recent() { tail -n +"$((since + 1))" "$log" | iconv -f CP1252 -t UTF-8; }
# step KEY...: presses the keys (each after the last has been dealt with); what follows looks at
# what the log says from here on.
step() {
  since=$(wc -l < "$log")
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.25
  done
  sleep 0.3
}
# expect REGEX: a line since the last step matches, within 10 seconds.
expect() {
  for _ in $(seq 1 100); do
    recent | grep -qE "$1" && return 0
    sleep 0.1
  done
  fail "no line matching '$1'"
}
# focus REGEX: the focus is last where REGEX says ("30011 .* control 105").
focus() {
  for _ in $(seq 1 50); do
    recent | grep '^focus ' | tail -1 | grep -qE "^focus $1\$" && return 0
    sleep 0.1
  done
  fail "the focus is not on '$1' (last: $(recent | grep '^focus ' | tail -1))"
}
alive() { kill -0 "$pid" 2> /dev/null || fail "sendora ended: $1"; }
shot() { import -window root "$shots/$1-$lang.png" || echo "warning: no screenshot $1"; }
# ctl ID CTL: the screen log's line for a control of a window shown since the last step.
ctl() { recent | grep -E "^ctl $1 $2 " | tail -1; }
# The colour of a pixel of the screen, as #RRGGBB.
pixel() {
  import -window root "$work/px.png" && convert "$work/px.png" -crop "1x1+$1+$2" -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}' | head -1
}
# tabs ID N: presses Tab N times and prints the control ids the focus went to.
tabs() {
  local ids=() i
  for i in $(seq 1 "$2"); do
    step Tab
    focus "$1 .*"
    ids+=("$(recent | grep '^focus ' | tail -1 | awk '{print $NF}')")
  done
  echo "${ids[*]}"
}

# run LANG FRENCH TITLE: one language. The menu letters and the French ids (English + 1000)
# are set by the caller.
run() {
  lang=$1
  local french=$2 title=$3 win seq
  rm -rf "$work/ws" "$log"
  cp -r "$workspace" "$work/ws" || fail "cannot copy the workspace"
  "$seed" "$work/ws/efile" || fail "cannot seed the workspace"
  printf '[Application]\r\nUse_French=%s\r\n' "$french" > "$work/ws/Q7K_USR.ini"
  : > "$log"
  since=0
  (cd "$work/ws/efile" && TAX_TOOLKIT=fltk TAX_TOOLKIT_LOG="$log" RAVOT_FAULT=no-output \
    SENDORA_PRINTER="command:$work/no-printer" exec "$prog") > "$work/out" 2>&1 &
  pid=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  [ -n "$win" ] || fail "no window titled '$title'"
  expect "^focus 0 \"$title\" window"
  sleep 0.5
  shot task

  # Esc in the task window does nothing.
  step Escape Escape
  sleep 0.5
  alive "Esc in the task window"

  # The transmission set-up: one Tab stop per radio group (the checked button), the arrows
  # within a group.
  step alt+"$setupkey" t
  expect "^shown $setup "
  focus "$setup .* control 102"
  shot setup
  # Without a window manager the dialog's caption is drawn for it, and dragging it moves it.
  local dlg X Y
  dlg=$(xdotool search --onlyvisible --name "^$setuptitle\$" | head -1)
  [ -n "$dlg" ] || fail "no dialog titled '$setuptitle'"
  eval "$(xdotool getwindowgeometry --shell "$dlg")"
  local x0=$X y0=$Y
  xdotool mousemove $((x0 + 60)) $((y0 + 10)) mousedown 1 mousemove $((x0 + 110)) $((y0 + 30)) \
    mousemove $((x0 + 160)) $((y0 + 50)) mouseup 1
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dlg")"
  [ "$X" -eq $((x0 + 100)) ] && [ "$Y" -eq $((y0 + 40)) ] ||
    fail "dragging the caption moved the dialog from $x0,$y0 to $X,$Y"
  seq=$(tabs "$setup" 12)
  [ "$seq" = "105 106 109 111 115 119 124 126 133 1 2 102" ] || fail "Tab order in the set-up: $seq"
  step Tab Tab Tab Tab Tab
  focus "$setup .* control 115"
  step Down
  focus "$setup .* control 116"
  step Up
  focus "$setup .* control 115"
  step shift+Tab
  focus "$setup .* control 111"
  # The modem combo box: its list opens and closes over the dialog.
  step space
  sleep 0.5
  shot setup-modemlist
  step Escape
  sleep 0.5
  recent | grep -q "^closed $setup " && fail "Esc in the combo box's list closed the dialog"
  shot setup
  # The Destination Default dialog of the Federal destination (11, fixed records).
  step shift+Tab shift+Tab space
  expect "^shown 30012 "
  shot destdefault
  local i=0 label line drawn wanted
  while IFS= read -r label; do
    line=$(ctl 30012 $((100 + i)))
    [ -n "$line" ] || fail "label $((100 + i)) of the Destination Default dialog is not shown"
    [ "$(echo "$line" | sed -E 's/^([^"]*)"(.*)"$/\2/')" = "$label" ] ||
      fail "label $((100 + i)) reads '$line', not '$label'"
    drawn=$(echo "$line" | awk '{print $8}')
    wanted=$("$check" --width dialog "$label")
    [ "$drawn" = "$wanted" ] || fail "label '$label' is drawn $drawn pixels wide, not $wanted"
    i=$((i + 1))
  done <<< "$destlabels"
  [ "$i" -eq 5 ] || fail "five labels expected"
  step Escape
  expect "^closed 30012 "
  focus "$setup .* control 106"
  step Escape
  expect "^closed $setup "

  # The client-path dialog: a double click enters a directory; the arrow keys after it only
  # select; Enter opens the selected entry.
  step alt+"$setupkey" c
  expect "^shown 5501 "
  focus "5501 .* control 1"
  shot dirdlg
  local x y
  read -r x y < <(ctl 5501 5502 | awk '{print $4 + 30, $5 + 8}')
  since=$(wc -l < "$log")
  xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1
  expect "^title 5501 5504 "
  focus "5501 .* control 5502"
  step Down Down
  recent | grep -q "^title 5501 5504 " && fail "an arrow key after a double click opened a directory"
  step Return
  expect "^title 5501 5504 "
  recent | grep -q "^closed 5501 " && fail "Enter in the list closed the dialog"
  shot dirdlg-entered
  step Escape
  expect "^closed 5501 "

  # The pickers take the keyboard at once.
  step alt+f c "$espkey"
  expect "^shown $esp "
  focus "$esp .* control 1000"
  shot esp
  step Escape
  expect "^closed $esp "
  step alt+f c s
  expect "^shown $send "
  focus "$send .* control 1000"
  step Tab
  focus "$send .* control 1010"
  shot send
  step Escape
  expect "^closed $send "
  step alt+f c f
  expect "^shown $federal "
  focus "$federal .* control 1000"
  # All eight documents fit: no scroll bar at the list's right edge, only its white background.
  read -r x y < <(ctl "$federal" 1000 | awk '{print $4 + $6 - 8, $5 + $7 / 2}')
  [ "$(pixel "$x" "$y")" = "#FFFFFF" ] || fail "the Federal picker's files list shows a scroll bar"
  shot federal
  # Enter on the files list chooses the selected document; Enter on a button is OK.
  step Return Tab Tab
  focus "$federal .* control 1032"
  step Return
  expect "^closed $federal "
  expect "^shown 10[456] "
  shot batch-created
  step Return
  expect "^closed 10[456] "

  # Transmit, with the stand-in sending nothing: the transmission error window.
  step alt+f t
  expect "^shown $transmit "
  focus "$transmit .* control 1000"
  shot transmit
  step Return Tab Tab Return
  expect "^closed $transmit "
  expect "^shown $xmiterr "
  expect "^shown 10[456] "
  step Return
  expect "^closed 10[456] "
  focus "$xmiterr .* list"
  shot xmiterr
  step Tab
  focus "$xmiterr .* control 17"
  step shift+Tab
  focus "$xmiterr .* list"
  # Print, with no printer to print to: a message says so.
  step Tab space
  expect "^shown 10[456] "
  expect "no-printer"
  shot print-failed
  step Return
  expect "^closed 10[456] "
  step Escape
  expect "^closed $xmiterr "
  focus "0 \"$title\" window"

  # The batch list and its content window.
  step alt+v "$batchkey"
  expect "^shown $batchlist "
  focus "$batchlist .* list"
  seq=$(tabs "$batchlist" 4)
  [ "$seq" = "10 11 12 list" ] || fail "Tab order in the batch list: $seq"
  step Return
  expect "^shown $batchcontent "
  expect "^placed $batchcontent "
  focus "$batchcontent .* list"
  shot batchcontent
  step Escape
  expect "^closed $batchcontent "
  focus "$batchlist .* list"
  # Its caption dragged, the batch list moves inside the task window.
  read -r x y < <(recent | grep -E "^(shown|placed) $batchlist " | tail -1 | awk '{print $(NF-3), $(NF-2)}')
  [ -n "${x:-}" ] || read -r x y < <(grep -aE "^(shown|placed) $batchlist " "$log" | tail -1 | awk '{print $(NF-3), $(NF-2)}')
  since=$(wc -l < "$log")
  xdotool mousemove $((x + 60)) $((y - 12)) mousedown 1 mousemove $((x + 100)) $((y + 8)) \
    mousemove $((x + 140)) $((y + 28)) mouseup 1
  expect "^placed $batchlist .* $((x + 80)) $((y + 40)) "
  # Made smaller, the task window keeps the batch list inside.
  since=$(wc -l < "$log")
  xdotool windowsize "$win" 640 480
  expect "^placed $batchlist "
  read -r x y < <(recent | grep "^placed $batchlist " | tail -1 | awk '{print $(NF-3) + $(NF-1), $(NF-2) + $NF}')
  [ "$x" -le 640 ] && [ "$y" -le 480 ] || fail "the batch list reaches $x,$y in a 640 x 480 task window"
  shot batchlist-small
  xdotool windowsize "$win" 1024 768
  sleep 0.5
  step Escape
  expect "^closed $batchlist "

  # The acknowledgment list: full lines, Tab between list and Print, Esc.
  step alt+v "${ackkeys[@]}"
  expect "^shown $acklist "
  focus "$acklist .* list"
  shot acklist
  step Right Right Right Right Right Right Right Right
  shot acklist-scrolled
  step Tab
  focus "$acklist .* control 10"
  step Tab
  focus "$acklist .* list"
  step Escape
  expect "^closed $acklist "

  # The statistics window.
  step alt+v s
  expect "^shown $stats "
  focus "$stats .* list"
  shot stats
  step Tab
  focus "$stats .* control 10"
  step Escape
  expect "^closed $stats "

  # The transmission list and the news window.
  step alt+v t
  expect "^shown $xmitlist "
  focus "$xmitlist .* list"
  shot xmitlist
  step Escape
  expect "^closed $xmitlist "
  step alt+v "$newskey"
  expect "^shown $news "
  focus "$news .* list"
  shot news
  step Escape
  expect "^closed $news "

  # The Datapac window, made by code over the task window.
  step alt+"$helpkey" Down Down Return
  expect "^shown 0 "
  focus "0 .* list"
  shot datapac
  step Escape
  expect "^closed 0 "

  recent > /dev/null
  since=0
  if recent | grep -q "^layout "; then
    fail "layout problems: $(recent | grep '^layout ')"
  fi

  # Alt+F4 ends the program.
  step alt+F4
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2> /dev/null && fail "Alt+F4 did not end the program"
  wait "$pid"
  local code=$?
  pid=
  [ "$code" -eq 0 ] || fail "exit status $code"
  echo "$title: every window by keyboard, no layout problem; screenshots $shots/*-$lang.png"
}

setupkey=s espkey=e batchkey=b ackkeys=(a) newskey=r helpkey=h setuptitle="EFile Transmit Setup"
setup=30011 esp=30003 send=30000 federal=30001 transmit=30002 xmiterr=30014
batchlist=30004 batchcontent=30005 acklist=30010 stats=30008 xmitlist=30006 news=30009
destlabels="Telephone number:
Network user id:
Network password:
Mailbox id:
Mailbox password:"
run en 0 "Sendora - Electronic Filing"

setupkey=c espkey=t batchkey=l ackkeys=(Down Down Return) newskey=n helpkey=a
setuptitle="Configuration de la transmission"
setup=31011 esp=31003 send=31000 federal=31001 transmit=31002 xmiterr=31014
batchlist=31004 batchcontent=31005 acklist=31010 stats=31008 xmitlist=31006 news=31009
destlabels="Numéro de téléphone :
Code d'usager du réseau :
Mot de passe du réseau :
Code de la boîte :
Mot de passe de la boîte :"
run fr 1 "Sendora - TED"
