#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# demo_flow_test.sh SOURCE-DIR WORK-DIR CLOSE-WINDOW VERSION
# Runs scripts/demo on a virtual display of its own (building into WORK-DIR),
# presses 粘贴, 筛选 and 添加 as a user would, closes the one message box the
# English word's missing page brings up, and checks the list the sample agent
# prints. Then closes the window and checks that the demo ends with status 0
# and leaves no process of its own behind.
set -euo pipefail
source_dir=$1 work=$2 close_window=$3 version=$4
scratch=$work/flow
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*" >&2
  echo "--- the demo's output:" >&2
  cat "$scratch/demo.log" >&2 2>/dev/null || true
  exit 1
}
for tool in Xvfb:xvfb xdotool:xdotool dbus-daemon:dbus; do
  command -v "${tool%%:*}" >/dev/null ||
    fail "${tool%%:*} is missing: install the Debian package ${tool#*:} (scripts/setup does)"
done

demo_pid=
xvfb_pid=
stop() {
  # The demo runs in a session of its own; end what is left of it by its id.
  [ -n "$demo_pid" ] && kill -- -"$demo_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  return 0
}
trap stop EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
export DISPLAY=:$(head -n 1 "$scratch/display")
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

setsid "$source_dir/scripts/demo" --build-dir "$work/build" >"$scratch/demo.log" 2>&1 &
demo_pid=$!

demo_running() { kill -0 "$demo_pid" 2>/dev/null; }
title="Pindrel v$version"
# The first run builds Pindrel and the demo's programs.
window=
for _ in $(seq 9000); do
  demo_running || fail "the demo ended before its window appeared"
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window \"$title\" within 15 minutes"
grep -q '^demo: close the window to end the demo' "$scratch/demo.log" ||
  fail "the demo did not tell the user how to end it"

# Buttons' centres in pixels, from their places in twips (15 a pixel):
# 粘贴 at (3960, 120), 筛选 at (3960, 720), 添加 at (3960, 1320), each 735 x 255.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click 288 16
click 288 56
click 288 96

received() { grep -q '^sample agent: DownAllLink2 received' "$scratch/demo.log"; }
boxes=()
for _ in $(seq 1200); do
  received && break
  demo_running || fail "the demo ended during Add"
  for box in $(xdotool search --onlyvisible --name '^提示$' 2>/dev/null); do
    [[ " ${boxes[*]} " == *" $box "* ]] && continue
    boxes+=("$box")
    xdotool windowfocus --sync "$box" key Return
  done
  sleep 0.1
done
received || fail "the sample agent got no list within 2 minutes"
[ "${#boxes[@]}" -eq 1 ] || fail "expected one message box (the 404), got ${#boxes[@]}"

root=$(sed -n 's/^demo: sample file pages at //p' "$scratch/demo.log")
[ -n "$root" ] || fail "the demo did not say where its pages are"
# The agent writes a list in one go: its count line, then one entry a line.
entries=$(sed -n '/^sample agent: DownAllLink2 received/,$p' "$scratch/demo.log" | sed -n 's/^  //p')
listed=$(paste -sd '|' <<<"$entries")
files=$(($(wc -l <<<"$entries") - 1))
grep -q "^sample agent: DownAllLink2 received the folder address and $files files:\$" \
  "$scratch/demo.log" || fail "the agent's count of files is not the $files it printed"
expected="$root/folder/f0123456789"
expected+="|$root/file/a1b2c3d;2026年春季课程讲义.pdf"
expected+="|$root/file/b7x9k2mq;旅行照片合集.rar"
expected+="|$root/file/e5m8n2p;demo-video 1080p.mp4"
# The terminal told each failure in English, and the count the agent got.
for code in download t1a2b3c4d f3c0ffee1 t9deadbeef; do
  grep -qE "^demo: +$code +fails, " "$scratch/demo.log" ||
    fail "the demo did not tell in English why $code fails"
done
grep -qF "错误：4个\": 3 added, 4 errors" "$scratch/demo.log" ||
  fail "the demo did not tell the counts of the result line"
grep -qF "the folder address and the $files files found." "$scratch/demo.log" ||
  fail "the demo did not tell how many files the agent gets"
[ "$listed" = "$expected" ] || fail "the agent got
  $listed
expected
  $expected"

"$close_window" "$window" || fail "could not close the window"
for _ in $(seq 300); do
  demo_running || break
  sleep 0.1
done
demo_running && fail "the demo still runs 30 s after its window closed"
wait "$demo_pid" && status=0 || status=$?
[ "$status" -eq 0 ] || fail "the demo ended with status $status"
left=$(ps -eo pid=,sid=,args= | awk -v sid="$demo_pid" '$2 == sid')
[ -z "$left" ] || fail "left running after the demo: $left"
demo_pid=
echo "the demo ran from paste to the agent and stopped cleanly"
