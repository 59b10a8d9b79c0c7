#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Filter's procedures as one process (pindrel_filter_file: read a file, the
# three steps, write the list) beside a grep + awk pipeline that prints the
# same list, on generated forum text of each size. The lists are checked
# equal; the medians of the runs' wall time and of their processor time (user
# and system, the pipeline's three processes summed) and the ratios are
# printed. Pinned to one core the two agree; on more the pipeline's processes
# overlap and only its processor time stays the work it does.
#   bench/process/process_vs_pipeline.sh [build dir] [megabytes ...]
# Defaults: build-release, 10 and 100 MB; PINDREL_BENCH_RUNS runs (7) each.
# Pin it as the other benchmarks are, e.g. taskset -c 12-14.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
shift $(( $# > 0 ? 1 : 0 ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100)
runs=${PINDREL_BENCH_RUNS:-7}
tools=$build/bench/process
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same list by text tools: a-e codes (no letter, digit or underscore
# before them; a line's start counts as such), then t/f codes, each kept at
# its first occurrence. Codes are lower case, so no case folding is needed.
pipeline() {
  { grep -oP '(?<![A-Za-z0-9_])[a-e][a-z0-9]{6,7}' "$1" || true
    grep -oP '[tf][0-9][a-f0-9]{7,8}' "$1" || true
  } | awk '!seen[$0]++'
}

# Wall and processor milliseconds that a command takes, its output going to a
# file; the processor time counts every process the command waited for.
milliseconds() {
  local out=$1 TIMEFORMAT='%3R %3U %3S'
  shift
  { time "$@" > "$out"; } 2> "$work/time"
  awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' "$work/time"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-8s %10s %11s %6s %10s %11s %6s %8s\n' size wall_ms pipeline wall_x cpu_ms pipeline cpu_x codes
for megabytes in "${sizes[@]}"; do
  paste=$work/paste$megabytes.txt
  "$tools/pindrel_write_paste" forum "$megabytes" "$paste"
  ours=() theirs=()
  for (( run = 0; run < runs; run++ )); do
    # Alternated, so that a slower stretch of the machine meets both alike.
    ours+=("$(milliseconds "$work/ours.txt" "$tools/pindrel_filter_file" "$paste")")
    theirs+=("$(milliseconds "$work/theirs.txt" pipeline "$paste")")
  done
  if ! cmp -s <(tr -d '\r' < "$work/ours.txt") "$work/theirs.txt"; then
    echo "${megabytes} MB: the lists differ" >&2
    exit 1
  fi
  column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{ print $c }' | median; }
  wall=$(column 1 "${ours[@]}") wall_tools=$(column 1 "${theirs[@]}")
  cpu=$(column 2 "${ours[@]}") cpu_tools=$(column 2 "${theirs[@]}")
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
  printf '%-8s %10s %11s %6s %10s %11s %6s %8s\n' "${megabytes}MB" "$wall" "$wall_tools" \
    "$(ratio "$wall" "$wall_tools")" "$cpu" "$cpu_tools" "$(ratio "$cpu" "$cpu_tools")" \
    "$(wc -l < "$work/theirs.txt")"
done
