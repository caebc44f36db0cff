#!/usr/bin/env python3
"""Drives mutter's pointer and shows its screen, for the end-to-end tests.

Holds one org.gnome.Mutter.RemoteDesktop session for its whole life: mutter
creates its virtual devices at their first event and removes them with the
session, so one session keeps the pointer (and the focus of clients) steady.
The session is not linked to a screen cast, so that it outlives PipeWire;
it moves the pointer relatively, from the top-left corner it first pushes
the pointer into. A screen cast of its own, which does end with PipeWire,
gives the monitor's PipeWire node for reading the screen back. Reads
commands, one a line, from standard input and answers each with one line:

    node            -> the PipeWire node of the monitor's cast
    move X Y        -> ok   (to the monitor pixel X, Y)
    down / up       -> ok   (the left button)
    key KEYSYM      -> ok   (a press and release of the X keysym, in hex)
    quit
"""
import sys

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUTTON_LEFT = 272

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
remote = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop"),
                        "org.gnome.Mutter.RemoteDesktop")
session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", remote.CreateSession()),
                         "org.gnome.Mutter.RemoteDesktop.Session")
session.Start()

cast = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast"),
                      "org.gnome.Mutter.ScreenCast")
cast_session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", cast.CreateSession({})),
                              "org.gnome.Mutter.ScreenCast.Session")
stream = bus.get_object("org.gnome.Mutter.ScreenCast",
                        cast_session.RecordMonitor("", {"cursor-mode": dbus.UInt32(0)}))
node = []
stream.connect_to_signal("PipeWireStreamAdded", lambda n: node.append(int(n)),
                         dbus_interface="org.gnome.Mutter.ScreenCast.Stream")
cast_session.Start()

loop = GLib.MainLoop()
timeout = GLib.timeout_add_seconds(10, loop.quit)


def wait_node():
    if node:
        loop.quit()
        return False
    return True


GLib.timeout_add(10, wait_node)
loop.run()
GLib.source_remove(timeout)
if not node:
    print("mutter gave no stream", file=sys.stderr)
    sys.exit(1)


def answer(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


# mutter keeps the pointer on the screen: far up and left is the corner. The
# first event of a new virtual pointer may be lost, so push twice.
for _ in range(2):
    session.NotifyPointerMotionRelative(-100000.0, -100000.0)
    bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop").Introspect(
        dbus_interface="org.freedesktop.DBus.Introspectable")
position = [0.0, 0.0]
for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "node":
        answer(str(node[0]))
    elif words[0] == "move":
        target = [float(words[1]), float(words[2])]
        session.NotifyPointerMotionRelative(target[0] - position[0], target[1] - position[1])
        position = target
        answer("ok")
    elif words[0] in ("down", "up"):
        session.NotifyPointerButton(BUTTON_LEFT, words[0] == "down")
        answer("ok")
    elif words[0] == "key":
        for pressed in (True, False):
            session.NotifyKeyboardKeysym(dbus.UInt32(int(words[1], 16)), pressed)
        answer("ok")
    elif words[0] == "quit":
        break
session.Stop()
