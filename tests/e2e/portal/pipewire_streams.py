#!/usr/bin/env python3
"""Counts the video streams of the test's PipeWire from pw-dump's output.

    pw-dump | pipewire_streams.py PID

Prints two numbers: the video streams that the process PID reads (its
screen casts), and the video streams that mutter sends (one for each cast,
the harness's own included).
"""
import json
import sys

pid = sys.argv[1]
objects = json.load(sys.stdin)
clients_of_pid = {o["id"] for o in objects if o["type"] == "PipeWire:Interface:Client"
                  and str(o["info"]["props"].get("application.process.id")) == pid}
reading = sent = 0
for o in objects:
    if o["type"] != "PipeWire:Interface:Node":
        continue
    props = o["info"]["props"]
    media = props.get("media.class")
    if media == "Stream/Input/Video" and props.get("client.id") in clients_of_pid:
        reading += 1
    elif media == "Stream/Output/Video":
        sent += 1
print(reading, sent)
