#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The window benchmark's forum-text cases with assistive technology on and
# off: on a virtual display (xcb), a session bus and an accessibility bus of
# their own, once plainly and once with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and
# a listener for text events, as a screen reader registers. Prints Filter's
# and Paste's medians of both and their ratios.
#   bench/window/accessibility_bench.sh [build dir] [benchmark filter]
# Defaults: build-release, forum_text/5/; the filter should pick one case (the
# CSV output wants the same counters in every row). Pin it, e.g. taskset -c
# 12-14. PINDREL_BENCH_DEBUG=1 also prints both runs' output.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-release}
filter=${2:-forum_text/5/}
bench=$(cd "$build/bench/window" && pwd)/pindrel_window_bench
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

# One run of the benchmark inside a fresh session and display; with "on",
# the listener runs beside it.
run() {
  dbus-run-session -- xvfb-run -a -s '-screen 0 640x480x24' bash -c '
    set -euo pipefail
    if [ "$1" = on ]; then
      export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
      /usr/bin/python3 "$2/text_event_listener.py" > "$XDG_RUNTIME_DIR/listener" 2>&1 &
      listener=$!
      for _ in $(seq 100); do grep -q listening "$XDG_RUNTIME_DIR/listener" && break; sleep 0.1; done
    fi
    QT_QPA_PLATFORM=xcb "$3" --benchmark_filter="$4" --benchmark_format=csv 2>/dev/null
    if [ "$1" = on ]; then
      kill "$listener"; wait "$listener" || true
      tail -n 1 "$XDG_RUNTIME_DIR/listener" >&2
    fi' run "$1" "$here" "$bench" "$filter"
}

# The median row of a counter from the benchmark's CSV.
median_of() {
  awk -F, -v counter="$2" '
    $1 == "name" { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); if ($i == counter) column = i }; next }
    $1 ~ /_median"?$/ { print $column }' <<< "$1"
}

off=$(run off)
[ -n "${PINDREL_BENCH_DEBUG:-}" ] && echo "$off" >&2
on=$(run on)
[ -n "${PINDREL_BENCH_DEBUG:-}" ] && echo "$on" >&2
printf '%-10s %10s %10s %8s\n' counter off on on/off
for counter in paste_ms filter_ms floor_ms; do
  a=$(median_of "$off" "$counter")
  b=$(median_of "$on" "$counter")
  printf '%-10s %10.1f %10.1f %8.2f\n' "$counter" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print b / a }')"
done
