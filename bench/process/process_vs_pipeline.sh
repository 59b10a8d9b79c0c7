#!/usr/bin/env bash
# Filter's procedures as one process (pindrel_filter_file: read a file, the
# three steps, write the list) beside a grep + awk pipeline that prints the
# same list, on generated forum text of each size. The lists are checked
# equal; the medians of the runs and their ratio are printed.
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

# Milliseconds that a command takes, its output going to a file.
milliseconds() {
  local out=$1 start end
  shift
  start=$(date +%s%N)
  "$@" > "$out"
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-8s %12s %12s %8s %8s\n' size process_ms pipeline_ms ratio codes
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
  process=$(printf '%s\n' "${ours[@]}" | median)
  text_tools=$(printf '%s\n' "${theirs[@]}" | median)
  printf '%-8s %12s %12s %8.2f %8s\n' "${megabytes}MB" "$process" "$text_tools" \
    "$(awk -v a="$process" -v b="$text_tools" 'BEGIN { print a / b }')" \
    "$(wc -l < "$work/theirs.txt")"
done
