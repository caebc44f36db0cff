#!/usr/bin/env python3
"""Drives mutter's pointer and reads its screen, for the end-to-end tests.

Holds one org.gnome.Mutter.RemoteDesktop session, with a linked screen cast
of the monitor, for its whole life: mutter creates its virtual devices at
their first event and removes them with the session, so one session keeps
the pointer (and the focus of clients) steady. Reads commands, one a line,
from standard input and answers each with one line:

    node            -> the PipeWire node of the monitor's cast
    move X Y        -> ok   (absolute, in monitor pixels)
    down / up       -> ok   (the left button)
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
session_path = remote.CreateSession()
session_object = bus.get_object("org.gnome.Mutter.RemoteDesktop", session_path)
session = dbus.Interface(session_object, "org.gnome.Mutter.RemoteDesktop.Session")
session_id = session_object.Get("org.gnome.Mutter.RemoteDesktop.Session", "SessionId",
                                dbus_interface="org.freedesktop.DBus.Properties")
cast = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast"),
                      "org.gnome.Mutter.ScreenCast")
cast_session_path = cast.CreateSession({"remote-desktop-session-id": session_id})
cast_session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", cast_session_path),
                              "org.gnome.Mutter.ScreenCast.Session")
stream_path = cast_session.RecordMonitor("", {"cursor-mode": dbus.UInt32(0)})
stream = bus.get_object("org.gnome.Mutter.ScreenCast", stream_path)
node = []
stream.connect_to_signal("PipeWireStreamAdded", lambda n: node.append(int(n)),
                         dbus_interface="org.gnome.Mutter.ScreenCast.Stream")
session.Start()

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


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "node":
        answer(str(node[0]))
    elif words[0] == "move":
        session.NotifyPointerMotionAbsolute(stream_path, float(words[1]), float(words[2]))
        answer("ok")
    elif words[0] in ("down", "up"):
        session.NotifyPointerButton(BUTTON_LEFT, words[0] == "down")
        answer("ok")
    elif words[0] == "quit":
        break
session.Stop()
