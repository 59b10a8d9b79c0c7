#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# reproducible_test.sh FIRST.deb SECOND.deb
# Checks that two packages made from one source are the same byte for byte;
# when they are not, shows where they differ.
set -uo pipefail
first=$1 second=$2
cmp -s "$first" "$second" && { echo "the two packages are the same"; exit 0; }

echo "FAIL: $first and $second differ" >&2
listing() {
  echo "== members"
  ar tv "$1"
  echo "== control"
  dpkg-deb --info "$1" control
  echo "== md5sums"
  dpkg-deb --info "$1" md5sums
  echo "== files"
  dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time
}
diff -u <(listing "$first") <(listing "$second") >&2
exit 1
