#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the window over the accessibility bus, as a screen reader would.

Presses "添加" on a batch whose second page fails, so that a message box opens
over the progress dialog, closes the box by its OK button, and then checks that
the same "添加" object still answers and that pressing it runs Add again.

Run inside a private session bus and a virtual display:
  dbus-run-session -- xvfb-run -a atspi_check.py <atspi_window binary>
"""

import os
import subprocess
import sys
import time

import pyatspi

DEADLINE = 30.0


def wait_for(what, find):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # objects come and go while the window changes
            found = None
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def descendant(root, role, predicate=lambda a: True):
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRoleName() == role and predicate(a))


def result_line(app):
    label = descendant(app, "label", lambda a: a.name.startswith("成功添加下载"))
    return label.name if label else None


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def main():
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              env=env)
    try:
        assert window.stdout.readline().strip() == b"ready", "the window did not start"
        name = os.path.basename(sys.argv[1])
        app = wait_for("the application on the bus", lambda: application(name))
        add = wait_for("the Add button",
                       lambda: descendant(app, "push button", lambda a: a.name == "添加"))

        press(add)
        wait_for("the progress dialog",
                 lambda: descendant(app, "label", lambda a: a.name.startswith("正在查询")))
        box = wait_for("the box over the progress dialog", lambda: descendant(
            app, "label", lambda a: a.name == "Http错误代码:404"))
        ok = wait_for("the box's OK button", lambda: descendant(
            box.parent, "push button", lambda a: a.name in ("OK", "确定")))
        press(ok)
        first = wait_for("the first result line", lambda: result_line(app))
        # The slow page is added; the missing and the banned ones fail.
        assert first == "成功添加下载：1个  错误：2个", first

        # The object held from before the run still answers...
        assert add.name == "添加", add.name
        assert add.getState().contains(pyatspi.STATE_ENABLED)
        assert add.getState().contains(pyatspi.STATE_SHOWING)
        # ...and pressing it runs Add again, on an input box emptied meanwhile.
        text1 = descendant(app, "text", lambda a: a.name.startswith("输入文本"))
        text1.queryEditableText().setTextContents("")
        press(add)
        second = wait_for("the second result line", lambda: (
            result_line(app) if result_line(app) != first else None))
        assert second == "成功添加下载：0个  错误：3个", second
    finally:
        window.stdin.close()
        try:
            window.wait(timeout=20)
        except subprocess.TimeoutExpired:
            window.kill()
    assert window.returncode == 0, "the window ended with %d" % window.returncode
    print("the Add button stayed reachable and pressable over the accessibility bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
