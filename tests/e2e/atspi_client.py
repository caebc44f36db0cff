#!/usr/bin/python3
"""A small screen-reader stand-in: reads a running program's accessibility
tree over the AT-SPI bus, the way Orca would.

  atspi_client.py tree APP
      Prints the tree, one object a line, indented by depth:
      role | name | value[ | description]. The value is a slider's position
      or a text's content.
  atspi_client.py wait-line APP LINE [TIMEOUT_S]
      Waits until the tree has an object whose line (without indentation)
      reads LINE; prints the tree and fails when it has none by the timeout.
  atspi_client.py wait-gone APP LINE [TIMEOUT_S]
      The same, until no object reads LINE.
  atspi_client.py press APP NAME
      Runs the press action of the object NAME, as a screen reader's
      command to press it does.
  atspi_client.py announcements APP NAME LAST [TIMEOUT_S]
      Prints "ready" once it listens, then the description of the object
      NAME each time it announces a change of it, one a line, until one
      reads LAST (or the timeout), and any that come in the same burst.

It runs with Debian's python3 and python3-pyatspi, whatever python3 is first
on the PATH.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

kDescriptionChange = "object:property-change:accessible-description"


def find_app(name, timeout_s):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.05)
    sys.exit(f"atspi_client: no application {name!r} on the accessibility bus after {timeout_s} s")


def value_of(accessible):
    try:
        value = accessible.queryValue().currentValue
        return str(int(value)) if value == int(value) else str(value)
    except NotImplementedError:
        pass
    try:
        text = accessible.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def line_of(accessible):
    fields = [accessible.getRoleName(), accessible.name, value_of(accessible)]
    if accessible.description:
        fields.append(accessible.description)
    return " | ".join(fields)


def tree_lines(accessible, depth=0):
    lines = ["  " * depth + line_of(accessible)]
    for child in accessible:
        if child is not None:
            lines.extend(tree_lines(child, depth + 1))
    return lines


def tree(app_name):
    print("\n".join(tree_lines(find_app(app_name, 10))))


def wait_for_tree(app_name, wanted, present, timeout_s):
    deadline = time.monotonic() + float(timeout_s)
    app = find_app(app_name, float(timeout_s))
    while True:
        lines = tree_lines(app)
        if any(line.strip() == wanted.strip() for line in lines) == present:
            return
        if time.monotonic() > deadline:
            print("\n".join(lines))
            state = "no object reads" if present else "an object still reads"
            sys.exit(f"atspi_client: {state} {wanted!r} after {timeout_s} s")
        time.sleep(0.05)


def wait_line(app_name, wanted, timeout_s=10):
    wait_for_tree(app_name, wanted, True, timeout_s)


def wait_gone(app_name, wanted, timeout_s=10):
    wait_for_tree(app_name, wanted, False, timeout_s)


def objects(accessible):
    for child in accessible:
        if child is not None:
            yield child
            yield from objects(child)


def press(app_name, name):
    for accessible in objects(find_app(app_name, 10)):
        if accessible.name != name:
            continue
        action = accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            sys.exit(f"atspi_client: {name!r} has no press action, only {names}")
        action.doAction(names.index("Press"))
        return
    sys.exit(f"atspi_client: no object {name!r}")


def announcements(app_name, name, last, timeout_s=10):
    app = find_app(app_name, 10)
    heard = []

    def on_change(event):
        source = event.source
        if source is None or source.name != name or source.getApplication() != app:
            return
        # The event carries no text; the description is read afresh.
        source.clear_cache()
        description = source.description
        heard.append(description)
        print(description, flush=True)
        if description == last:
            # The program sends what one action announces before it answers
            # a later call: this answer comes after the whole burst, which
            # the loop then delivers before it stops.
            app.clear_cache()
            app.name
            GLib.idle_add(pyatspi.Registry.stop)

    pyatspi.Registry.registerEventListener(on_change, kDescriptionChange)
    # A call the program answers after it has heard of the new listener.
    app.clear_cache()
    app.name
    print("ready", flush=True)
    GLib.timeout_add(int(float(timeout_s) * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    if last not in heard:
        sys.exit(f"atspi_client: {name!r} never announced {last!r}")


def main(argv):
    commands = {
        "tree": tree,
        "wait-line": wait_line,
        "wait-gone": wait_gone,
        "press": press,
        "announcements": announcements,
    }
    if len(argv) < 2 or argv[1] not in commands:
        sys.exit(__doc__)
    commands[argv[1]](*argv[2:])


if __name__ == "__main__":
    main(sys.argv)
