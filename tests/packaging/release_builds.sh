#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# release_builds.sh SOURCE-DIR SCRATCH-DIR
# Makes the Debian package twice by the README's install steps, each time in a
# fresh copy of the source tree (other paths, new file times, a later clock),
# and leaves the two as SCRATCH-DIR/first.deb and SCRATCH-DIR/second.deb for
# the reproducibility and lintian checks.
set -euo pipefail
source_dir=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in dpkg-parsechangelog dpkg-shlibdeps; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing: install the Debian package dpkg-dev (scripts/setup does)"
done
# The source tree as git sees it: what it tracks and the new files it would.
if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "SKIP: $source_dir is not a git work tree, so its files cannot be told from build output"
  exit 77
fi
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
  (cd "$source_dir" && while IFS= read -r -d '' file; do
    [ -f "$file" ] && printf '%s\0' "$file"
  done) >"$scratch/files"

# build_package NAME: the README's steps in SCRATCH-DIR/NAME; four jobs, as
# other tests run beside this one.
build_package() {
  local copy=$scratch/$1 log=$scratch/$1.log
  mkdir "$copy"
  tar -C "$source_dir" --null -T "$scratch/files" -cf - | tar -C "$copy" --touch -xf -
  if ! (
    cd "$copy"
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -STimestamp)
    export SOURCE_DATE_EPOCH
    cmake --preset release
    cmake --build --preset release --target pindrel --parallel 4
    cd build-release && umask 022 && cpack
  ) >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "the package could not be made in $copy (the whole log: $log)"
  fi
  cp "$copy"/build-release/pindrel_*.deb "$scratch/$1.deb"
}
build_package first
build_package second
echo "made $scratch/first.deb and $scratch/second.deb"
