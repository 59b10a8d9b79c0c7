#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# validate.sh DEBIAN-PACKAGE COMMAND [ARGUMENT...]
# Runs a validator and fails on anything it reports, warnings and hints
# included; says which package to install when the validator is missing.
set -uo pipefail
package=$1
shift
if ! command -v "$1" >/dev/null; then
  echo "$1 is missing: install the Debian package $package (scripts/setup does)" >&2
  exit 1
fi
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
[ "$status" -eq 0 ] || exit "$status"
# desktop-file-validate prints warnings and hints but still succeeds.
if grep -qE '(error|warning|hint):' <<<"$output"; then
  echo "the validator reported the lines above" >&2
  exit 1
fi
