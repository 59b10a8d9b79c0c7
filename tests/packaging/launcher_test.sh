#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# launcher_test.sh BUILD-DIR SCRATCH-DIR
# Installs the build into a scratch prefix, opens the installed program on a
# virtual X display and checks that the class of its window (WM_CLASS) is the
# StartupWMClass of the installed desktop entry, by which task bars and docks
# match the window to its launcher.
set -euo pipefail
build=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in xvfb-run:xvfb xprop:x11-utils xdotool:xdotool; do
  command -v "${tool%%:*}" >/dev/null ||
    fail "${tool%%:*} is missing: install the Debian package ${tool#*:} (scripts/setup does)"
done

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log"; fail "cmake --install failed"; }
desktop=$prefix/share/applications/org.pindrel.pindrel.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"

# Prints the window's WM_CLASS, as xprop shows it: "instance", "class".
window_class() {
  "$1" >"$2" 2>&1 &
  local app=$! window
  trap 'kill "$app" 2>/dev/null; wait "$app" 2>/dev/null || true' EXIT
  # Up to 30 s for the window, which the sanitizers of a debug build slow down.
  window=$(timeout 30 xdotool search --sync --pid "$app" --name '^Pindrel ' | head -n 1) || true
  [ -n "$window" ] && xprop -id "$window" WM_CLASS
}
runtime=$scratch/runtime
mkdir -m 700 "$runtime"
found=$(XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb timeout 60 xvfb-run -a \
  -s '-screen 0 640x480x24' bash -c "$(declare -f window_class)"'; window_class "$@"' window_class \
  "$prefix/bin/pindrel" \
  "$scratch/run.log") || { cat "$scratch/run.log" >&2; fail "the window did not appear"; }
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p' <<<"$found")
[ "$class" = "$wm_class" ] ||
  fail "the window's class is \"$class\" ($found), the desktop entry's StartupWMClass \"$wm_class\""
echo "the window's class $class is the launcher's StartupWMClass"
