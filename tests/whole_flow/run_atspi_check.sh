#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs atspi_check.py on a virtual display and a session bus of its own, with
# a runtime directory of its own so that parallel runs keep their
# accessibility buses apart.
#   run_atspi_check.sh <atspi_window binary>
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
timeout 120 dbus-run-session -- \
  xvfb-run -a -s '-screen 0 640x480x24 -dpi 96' \
  /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "$1"
