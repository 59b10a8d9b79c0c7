#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# licences_test.sh SOURCE-DIR
# Checks with reuse lint that every file of the project states its copyright
# and licence, and that every licence named has its text in LICENSES/.
set -uo pipefail
source_dir=$1

if ! command -v reuse >/dev/null; then
  echo "reuse is missing: install the Debian package reuse (scripts/setup does)" >&2
  exit 1
fi
# reuse tells the project's files from build output by asking git.
if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "SKIP: $source_dir is not a git work tree, so build output cannot be told apart"
  exit 77
fi
reuse --root "$source_dir" lint && exit 0
echo "FAIL: give the files listed above a header with scripts/annotate-licence," \
  "or cover those that cannot carry one in .reuse/dep5" >&2
exit 1
