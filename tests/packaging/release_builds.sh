#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# release_builds.sh SOURCE-DIR SCRATCH-DIR
# Makes the Debian package by the README's install steps in two fresh copies of
# the source tree (other paths, new file times, a later clock) and leaves them
# as SCRATCH-DIR/first.deb and SCRATCH-DIR/second.deb for the reproducibility
# and lintian checks. The first copy has been used before: the quick start
# built the program in it, and the install steps' build folder was built once
# without SOURCE_DATE_EPOCH; the second is clean.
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

# The README's install steps, with its example addresses; four jobs, as other
# tests run beside this one.
install_steps() {
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -STimestamp)
  export SOURCE_DATE_EPOCH
  package_build
  (cd build-package && umask 022 && cpack)
}
package_build() {
  cmake --preset package -DPINDREL_PAGE_ROOT=http://pan.example.com \
    -DPINDREL_LINK_ROOT=http://down.example.com -DPINDREL_FOLDER_CODE=f0123456789
  cmake --build --preset package --parallel 4
}
# What the first copy went through before: the quick start's build (as
# scripts/run makes it) and a build for the package made without the date.
used_before() {
  cmake --preset run
  cmake --build --preset run --parallel 4
  (unset SOURCE_DATE_EPOCH && package_build)
}

# build_package NAME STEPS...: a copy of the source in SCRATCH-DIR/NAME, STEPS
# run in it, and its package as SCRATCH-DIR/NAME.deb.
build_package() {
  local name=$1 copy=$scratch/$1 log=$scratch/$1.log
  shift
  mkdir "$copy"
  tar -C "$source_dir" --null -T "$scratch/files" -cf - | tar -C "$copy" --touch -xf -
  if ! (
    cd "$copy"
    for step in "$@"; do "$step"; done
  ) >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "the package could not be made in $copy (the whole log: $log)"
  fi
  cp "$copy"/build-package/pindrel_*.deb "$scratch/$name.deb"
}
build_package first used_before install_steps
build_package second install_steps
echo "made $scratch/first.deb and $scratch/second.deb"
