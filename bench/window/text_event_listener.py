#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Listens on the accessibility bus for text changes and caret moves, as a
screen reader does, so that the window's accessibility bridge sends them.
Prints "listening" once registered; on SIGTERM prints what it received."""

import signal
import sys

import pyatspi

received = {"events": 0, "characters": 0}


def on_event(event):
    received["events"] += 1
    if isinstance(event.any_data, str):
        received["characters"] += len(event.any_data)


def stop(*_):
    print("received %(events)d events, %(characters)d characters" % received, flush=True)
    sys.exit(0)


signal.signal(signal.SIGTERM, stop)
pyatspi.Registry.registerEventListener(on_event, "object:text-changed", "object:text-caret-moved")
print("listening", flush=True)
pyatspi.Registry.start()
