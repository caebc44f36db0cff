#!/usr/bin/python3
"""A screen-cast portal of the test's own on the session bus, answering as
the desktop's portal does, one way for each case:

    fake_screen_cast_portal.py CASE

grant                  every step answers, one monitor stream (node 42), a
                       descriptor, and a new restore token at each start
old                    as grant, from a portal of version 3, which knows
                       no persist modes and gives no restore tokens
refuse                 the user cancels the chooser: Start answers 1
no-streams             Start answers 0 but casts nothing
closed                 as grant, then the desktop closes the session
vanish                 the portal ends while the chooser would be up
restore-fails          as grant, but a start that restores answers 2
restore-casts-nothing  as grant, but a start that restores casts nothing
restore-invalid        as grant, but sources that restore fail as a D-Bus
                       error, as for a token that is no UUID

It prints "ready" once it owns its name, then one line for each call it
gets, such as "SelectSources types=1 multiple=True cursor_mode=2
persist_mode=1 restore_token=TOKEN" (the last two where given),
"Start parent_window=x11:1a00007" (plain "Start" without a parent window),
"Start gave TOKEN" (where it gives one) or "Close".
"""
import os
import sys
import uuid

from gi.repository import Gio, GLib

PORTAL = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
XML = """<node>
<interface name="org.freedesktop.portal.ScreenCast">
  <method name="CreateSession"><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
  <method name="SelectSources">
    <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
  </method>
  <method name="Start">
    <arg type="o" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
    <arg type="o" direction="out"/>
  </method>
  <method name="OpenPipeWireRemote">
    <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="h" direction="out"/>
  </method>
  <property name="AvailableSourceTypes" type="u" access="read"/>
  <property name="AvailableCursorModes" type="u" access="read"/>
  <property name="version" type="u" access="read"/>
</interface>
<interface name="org.freedesktop.portal.Session">
  <method name="Close"/>
  <signal name="Closed"><arg type="a{sv}"/></signal>
</interface>
</node>"""
PROPERTIES = {"AvailableSourceTypes": GLib.Variant("u", 1 | 2), "AvailableCursorModes": GLib.Variant("u", 1 | 2 | 4),
              "version": GLib.Variant("u", 4)}

case = sys.argv[1]
if case == "old":
    PROPERTIES["version"] = GLib.Variant("u", 3)
node = Gio.DBusNodeInfo.new_for_xml(XML)
screen_cast, session_interface = node.interfaces
loop = GLib.MainLoop()
session_path = None
# What the session's sources asked for.
persisting = restoring = False


def say(line):
    print(line, flush=True)


def caller_path(kind, sender, token):
    return "%s/%s/%s/%s" % (PATH, kind, sender[1:].replace(".", "_"), token)


def respond(connection, request, code, results):
    def emit():
        connection.emit_signal(None, request, "org.freedesktop.portal.Request", "Response",
                               GLib.Variant("(ua{sv})", (code, results)))
        return False
    GLib.idle_add(emit)


def on_session_call(connection, sender, path, interface, method, parameters, invocation):
    say(method)
    invocation.return_value(None)


def on_call(connection, sender, path, interface, method, parameters, invocation):
    global session_path, persisting, restoring
    if method == "CreateSession":
        options = parameters.unpack()[0]
        request = caller_path("request", sender, options["handle_token"])
        session_path = caller_path("session", sender, options["session_handle_token"])
        connection.register_object(session_path, session_interface, on_session_call, None, None)
        say("CreateSession")
        invocation.return_value(GLib.Variant("(o)", (request,)))
        respond(connection, request, 0, {"session_handle": GLib.Variant("s", session_path)})
    elif method == "SelectSources":
        _, options = parameters.unpack()
        persisting = options.get("persist_mode", 0) != 0
        restoring = "restore_token" in options
        say("SelectSources types=%d multiple=%s cursor_mode=%d" %
            (options["types"], options["multiple"], options["cursor_mode"]) +
            "".join(" %s=%s" % (key, options[key]) for key in ("persist_mode", "restore_token") if key in options))
        if restoring and case == "restore-invalid":
            invocation.return_dbus_error("org.freedesktop.portal.Error.InvalidArgument",
                                         "Restore token is not a valid UUID string")
            return
        request = caller_path("request", sender, options["handle_token"])
        invocation.return_value(GLib.Variant("(o)", (request,)))
        if case == "vanish":
            GLib.idle_add(lambda: os._exit(0))
            return
        respond(connection, request, 0, {})
    elif method == "Start":
        _, parent_window, options = parameters.unpack()
        say("Start parent_window=%s" % parent_window if parent_window else "Start")
        request = caller_path("request", sender, options["handle_token"])
        invocation.return_value(GLib.Variant("(o)", (request,)))
        if case == "refuse":
            respond(connection, request, 1, {})
            return
        if restoring and case == "restore-fails":
            respond(connection, request, 2, {})
            return
        streams = [] if case == "no-streams" or (restoring and case == "restore-casts-nothing") else [
            (42, {"position": GLib.Variant("(ii)", (0, 0)), "size": GLib.Variant("(ii)", (1280, 800))})]
        results = {"streams": GLib.Variant("a(ua{sv})", streams)}
        if persisting and case != "old":
            token = str(uuid.uuid4())
            say("Start gave " + token)
            results["restore_token"] = GLib.Variant("s", token)
        respond(connection, request, 0, results)
    elif method == "OpenPipeWireRemote":
        say("OpenPipeWireRemote")
        descriptor = os.open("/dev/null", os.O_RDWR)
        invocation.return_value_with_unix_fd_list(GLib.Variant("(h)", (0,)), Gio.UnixFDList.new_from_array([descriptor]))
        if case == "closed":
            GLib.timeout_add(100, lambda: connection.emit_signal(
                None, session_path, "org.freedesktop.portal.Session", "Closed", GLib.Variant("(a{sv})", ({},))) and False)


def on_property(connection, sender, path, interface, name):
    return PROPERTIES[name]


def on_bus(connection, name):
    connection.register_object(PATH, screen_cast, on_call, on_property, None)


Gio.bus_own_name(Gio.BusType.SESSION, PORTAL, Gio.BusNameOwnerFlags.NONE, on_bus, lambda *_: say("ready"),
                 lambda *_: loop.quit())
loop.run()
