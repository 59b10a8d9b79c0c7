#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the window over the accessibility bus, as a screen reader would.

First reads the window as a screen reader finds it: a frame named after its
title, each control with its role, a short name and a longer description,
"共计" as the label of the count, which is read-only. Then presses "添加" on a
batch whose second page fails, so that a message box opens over the progress
dialog, closes the box by its OK button, and checks that the result line's
change arrived as an event, that the same "添加" object still answers and that
pressing it runs Add again.

Run inside a private session bus and a virtual display:
  dbus-run-session -- xvfb-run -a atspi_check.py <atspi_window binary>
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 30.0


def pump(seconds):
    """Lets the bus deliver its events for `seconds`."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, find):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # objects come and go while the window changes
            found = None
        if found:
            return found
        pump(0.1)
    raise AssertionError("timed out waiting for " + what)


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name and app.childCount > 0:
            return app
    return None


def descendant(root, role, predicate=lambda a: True):
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRoleName() == role and predicate(a))


def result_line(app):
    line = descendant(app, "status bar", lambda a: a.name.startswith("成功添加下载"))
    return line.name if line else None


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def related(accessible, relation):
    """The names of the objects `accessible` has `relation` to."""
    return [rel.getTarget(i).name
            for rel in accessible.getRelationSet() if rel.getRelationType() == relation
            for i in range(rel.getNTargets())]


def check_states(accessible, present, absent):
    states = accessible.getState()
    for state in present:
        assert states.contains(state), "%s lacks %s" % (accessible.name, state)
    for state in absent:
        assert not states.contains(state), "%s has %s" % (accessible.name, state)


def check_window(app):
    """Roles, names, descriptions, relations and states as a screen reader reads them."""
    frame = wait_for("the window", lambda: descendant(app, "frame"))
    assert frame.name == "Pindrel v1127", frame.name
    controls = {
        "Text1": ("text", "输入文本"),
        "Command1": ("push button", "筛选"),
        "Text2": ("text", "分享码数量"),
        "Command2": ("push button", "添加"),
        "Label1": ("label", "共计"),
        "Text3": ("text", "添加失败的分享码"),
        "Label2": ("status bar", "结果信息："),
        "Command3": ("push button", "粘贴"),
    }
    found = {}
    for control, (role, name) in controls.items():
        accessible = descendant(frame, role, lambda a, name=name: a.name == name)
        assert accessible is not None, "no %s %r (%s)" % (role, name, control)
        found[control] = accessible
    # The window and each control say more than their short name; the label
    # is the count's name and needs no more.
    for control, accessible in [("Form1", frame)] + list(found.items()):
        if control == "Label1":
            continue
        description = accessible.description
        assert len(description) > len(accessible.name), "%s: %r" % (control, description)
        assert "\u4e00" <= description[0] <= "\u9fff", "%s: %r" % (control, description)

    assert related(found["Label1"], pyatspi.RELATION_LABEL_FOR) == ["分享码数量"]
    assert related(found["Text2"], pyatspi.RELATION_LABELLED_BY) == ["共计"]
    # The count can be read, not changed or focused.
    check_states(found["Text2"], [pyatspi.STATE_READ_ONLY, pyatspi.STATE_SHOWING],
                 [pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE, pyatspi.STATE_FOCUSED])
    for box in ("Text1", "Text3"):
        check_states(found[box], [pyatspi.STATE_EDITABLE, pyatspi.STATE_MULTI_LINE,
                                  pyatspi.STATE_ENABLED, pyatspi.STATE_FOCUSABLE],
                     [pyatspi.STATE_READ_ONLY])
    check_states(found["Text1"], [pyatspi.STATE_FOCUSED], [])
    for button in ("Command1", "Command2", "Command3"):
        check_states(found[button], [pyatspi.STATE_ENABLED, pyatspi.STATE_FOCUSABLE], [])
    return found


def main():
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              env=env)
    try:
        assert window.stdout.readline().strip() == b"ready", "the window did not start"
        name = os.path.basename(sys.argv[1])
        app = wait_for("the application on the bus", lambda: application(name))
        add = check_window(app)["Command2"]

        # What a screen reader hears of the result line: its name changes.
        name_changes = []
        def record(event):
            # Qt sends the object itself as the event's data: its name is the new one.
            if event.source is not None and event.source.getRoleName() == "status bar":
                name_changes.append(event.source.name)
        pyatspi.Registry.registerEventListener(record, "object:property-change:accessible-name")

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
        wait_for("the result line's name change", lambda: first in name_changes)

        # The object held from before the run still answers...
        assert add.name == "添加", add.name
        assert add.getState().contains(pyatspi.STATE_ENABLED)
        assert add.getState().contains(pyatspi.STATE_SHOWING)
        # ...and pressing it runs Add again, on an input box emptied meanwhile.
        text1 = descendant(app, "text", lambda a: a.name == "输入文本")
        text1.queryEditableText().setTextContents("")
        press(add)
        second = wait_for("the second result line", lambda: (
            result_line(app) if result_line(app) != first else None))
        assert second == "成功添加下载：0个  错误：3个", second
        wait_for("the second name change", lambda: second in name_changes)
    finally:
        window.stdin.close()
        try:
            window.wait(timeout=20)
        except subprocess.TimeoutExpired:
            window.kill()
    assert window.returncode == 0, "the window ended with %d" % window.returncode
    print("the window reads as a frame with named, described and related controls; "
          "the result line's changes reach the accessibility bus; "
          "the Add button stayed reachable and pressable")
    return 0


if __name__ == "__main__":
    sys.exit(main())
