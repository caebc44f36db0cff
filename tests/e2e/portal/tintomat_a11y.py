#!/usr/bin/env python3
"""Reads Tintomat's window and its error boxes through the accessibility tree.

    tintomat_a11y.py html        the HTML colour field's text
    tintomat_a11y.py boxes       the number of open message boxes, then the
                                 text of each, one a line
    tintomat_a11y.py close-box   presses OK in the open message box
    tintomat_a11y.py chooser     1 while the desktop's screen-cast chooser
                                 is open, else 0
"""
import re
import sys

import pyatspi

HTML = re.compile(r"^#[0-9A-F]{6}$")


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        yield from walk(child, depth + 1)


def applications():
    return [app for app in pyatspi.Registry.getDesktop(0) if app is not None]


def tintomat():
    for app in applications():
        if app.name.lower().startswith("tintomat"):
            return app
    sys.exit("Tintomat is not in the accessibility tree")


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return node.name


def boxes(app):
    return [window for window in app if window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)]


def main():
    command = sys.argv[1]
    if command == "html":
        for node in walk(tintomat()):
            if node.getRole() == pyatspi.ROLE_TEXT and HTML.match(text_of(node) or ""):
                print(text_of(node))
                return 0
        sys.exit("no HTML colour field")
    if command == "boxes":
        found = boxes(tintomat())
        print(len(found))
        for box in found:
            texts = [n.name for n in walk(box) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
            print(" ".join(texts))
        return 0
    if command == "close-box":
        for box in boxes(tintomat()):
            for node in walk(box):
                if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name.replace("&", "") == "OK":
                    action = node.queryAction()
                    action.doAction(0)
                    return 0
        sys.exit("no message box with OK")
    if command == "chooser":
        for app in applications():
            names = {n.name.replace("_", "").split()[-1] for n in walk(app)
                     if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name}
            if {"Share", "Cancel"} <= names:
                print(1)
                return 0
        print(0)
        return 0
    sys.exit("unknown command " + command)


sys.exit(main())
