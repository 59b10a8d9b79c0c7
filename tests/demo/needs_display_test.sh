#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# needs_display_test.sh SOURCE-DIR
# Without a display the demo must stop before building or starting anything,
# and say how to get a display.
set -uo pipefail
source_dir=$1
output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$source_dir/scripts/demo" --build-dir /nonexistent/demo 2>&1)
status=$?
printf '%s\n' "$output"
[ "$status" -ne 0 ] || { echo "FAIL: the demo ran without a display" >&2; exit 1; }
grep -qF 'xvfb-run -a scripts/demo' <<<"$output" ||
  { echo "FAIL: the demo did not say how to get a display" >&2; exit 1; }
[ ! -e /nonexistent/demo ] || { echo "FAIL: the demo made its build directory" >&2; exit 1; }
