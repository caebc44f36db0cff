#!/usr/bin/env python3
"""Answers the desktop's screen-cast chooser through the accessibility tree.

    answer_chooser.py share|cancel [TIMEOUT_SECONDS]

Waits for a window whose push buttons include "Share" and "Cancel" (GNOME's
chooser: "Screen Share" up to GNOME 47, "Share Screen" from 48), performs
the click action of the one asked for once it is sensitive, until the
chooser has gone, and exits 0; exits 1 when no chooser shows, or none goes,
within the timeout. Share stays insensitive until a monitor is chosen, so
before it every monitor is chosen: the items of the chooser's list up to
GNOME 47, its toggle buttons from 48 (all named after the monitors' vendor,
none pressed when there are two monitors).
"""
import sys
import time

import pyatspi

LABELS = {"share": "Share", "cancel": "Cancel"}


def buttons_of(node, found, depth=0):
    if node is None or depth > 40:
        return
    try:
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            # GTK names a button by its mnemonic and its label: "_Share Share".
            for word in node.name.replace("_", "").split():
                found[word] = node
        for child in node:
            buttons_of(child, found, depth + 1)
    except Exception:  # a window that closes while it is walked
        pass


def lists_of(node, found, depth=0):
    if node is None or depth > 40:
        return
    try:
        if node.getRole() == pyatspi.ROLE_LIST:
            found.append(node)
        for child in node:
            lists_of(child, found, depth + 1)
    except Exception:
        pass


def toggles_of(node, found, depth=0):
    if node is None or depth > 40:
        return
    try:
        if node.getRole() == pyatspi.ROLE_TOGGLE_BUTTON:
            found.append(node)
        for child in node:
            toggles_of(child, found, depth + 1)
    except Exception:
        pass


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("click", "activate", "press"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    if names:
        action.doAction(0)


def select_every_monitor(button):
    """Share stays insensitive until a monitor is chosen: choose them all."""
    window = button
    while window.parent is not None and window.parent.getRole() != pyatspi.ROLE_APPLICATION:
        window = window.parent
    lists = []
    lists_of(window, lists)
    for found in lists:
        try:
            selection = found.querySelection()
        except NotImplementedError:
            continue
        for i in range(found.childCount):
            selection.selectChild(i)
    toggles = []
    toggles_of(window, toggles)
    for toggle in toggles:
        state = toggle.getState()
        if not (state.contains(pyatspi.STATE_CHECKED) or state.contains(pyatspi.STATE_PRESSED)):
            press(toggle)


def find_button(label):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        try:
            windows = list(app)
        except Exception:
            continue
        for window in windows:
            found = {}
            buttons_of(window, found)
            if "Share" in found and "Cancel" in found:
                return found[label]
    return None


def main():
    label = LABELS[sys.argv[1]]
    deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 20)
    clicked = False
    while time.monotonic() < deadline:
        button = find_button(label)
        if button is None:
            if clicked:
                return 0
        else:
            try:
                if label == "Share" and not button.getState().contains(pyatspi.STATE_SENSITIVE):
                    select_every_monitor(button)
                if button.getState().contains(pyatspi.STATE_SENSITIVE):
                    action = button.queryAction()
                    for i in range(action.nActions):
                        if action.getName(i) == "click":
                            action.doAction(i)
                            clicked = True
            except Exception:  # the chooser closed under the click
                pass
        time.sleep(0.2)
    print("the screen-cast chooser " + ("did not close" if clicked else "did not appear"), file=sys.stderr)
    return 1


sys.exit(main())
