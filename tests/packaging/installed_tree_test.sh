#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# installed_tree_test.sh BUILD-DIR SCRATCH-DIR FILE-LIST VERSION
# Installs the build into a scratch prefix and checks the tree: exactly the
# files of FILE-LIST, a desktop entry and metainfo that name what was installed,
# and a binary that runs from there on the offscreen platform, shows its window
# (it loads the platform plugin and goes idle in its event loop) and ends by the
# SIGTERM it is then sent, not by a crash of its own.
set -euo pipefail
build=$1 scratch=$2 expected=$3 version=$4
prefix=$scratch/prefix
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log"; fail "cmake --install failed"; }
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/files.txt"
diff -u "$expected" "$scratch/files.txt" || fail "the installed files differ from $expected"

desktop=$prefix/share/applications/org.pindrel.pindrel.desktop
metainfo=$prefix/share/metainfo/org.pindrel.pindrel.metainfo.xml
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16x16/apps/$icon.png 32x32/apps/$icon.png 48x48/apps/$icon.png \
  64x64/apps/$icon.png scalable/apps/$icon.svg; do
  [ -f "$prefix/share/icons/hicolor/$size" ] || fail "Icon=$icon has no hicolor/$size"
done
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $(basename "$desktop")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"

QT_QPA_PLATFORM=offscreen "$prefix/bin/pindrel" >"$scratch/run.log" 2>&1 &
pid=$!
ended() {
  wait "$pid" && status=0 || status=$?
  cat "$scratch/run.log" >&2
  fail "pindrel $1 (exit status $status)"
}
# Up to 30 s for start-up, which the sanitizers of a debug build slow down.
shown=0
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || ended "ended by itself during start-up"
  if grep -q libqoffscreen /proc/"$pid"/maps 2>/dev/null &&
    [ "$(cut -d' ' -f3 /proc/"$pid"/stat 2>/dev/null)" = S ]; then
    shown=1
    break
  fi
  sleep 0.1
done
[ "$shown" -eq 1 ] || { kill -KILL "$pid"; ended "did not get its platform up and go idle"; }
sleep 1
kill -0 "$pid" 2>/dev/null || ended "ended by itself after showing its window"
kill -TERM "$pid"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; ended "outlived SIGTERM by 10 s"; }
wait "$pid" && status=0 || status=$?
[ "$status" -eq $((128 + 15)) ] || { cat "$scratch/run.log" >&2; fail "pindrel ended with status $status, not by SIGTERM"; }
echo "installed tree in $prefix is complete and runs"
