#!/usr/bin/env python3
"""A display socket that fails the way a dying display server does.

  socket-stub.py close PATH           every connection is closed at once
  socket-stub.py silent PATH          every connection is taken and never
                                      answered, as by a hung server
  socket-stub.py once PATH TARGET     the first connection is relayed to the
                                      socket TARGET, every later one closed
  socket-stub.py greet PATH TARGET    the first connection is relayed to the
                                      X server at the socket TARGET; every
                                      later one only until the server's
                                      greeting (its setup reply) has been
                                      passed on whole, then closed

It listens on the Unix socket PATH, prints "ready" once it does, and runs
until it is killed or the test that started it ends, and then removes PATH.
"""
import os
import selectors
import signal
import socket
import sys


def relay(client, target_path):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.connect(target_path)
    return {client: server, server: client}


def setup_complete(received):
    """Whether an X server's setup reply has come whole: 8 bytes, then as
    many 4-byte units as bytes 6 and 7 say."""
    if len(received) < 8:
        return False
    return len(received) >= 8 + 4 * int.from_bytes(received[6:8], sys.byteorder)


def main():
    mode, path = sys.argv[1], sys.argv[2]
    target = sys.argv[3] if mode in ("once", "greet") else None
    if os.path.exists(path):
        os.unlink(path)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(8)
    print("ready", flush=True)
    selector = selectors.DefaultSelector()
    selector.register(listener, selectors.EVENT_READ)
    pairs = {}
    taken = []
    # The target's ends of the connections that end after its first answer.
    greeting = set()
    greeted = {}
    relayed = False
    test = os.getppid()
    while os.getppid() == test:
        for key, _ in selector.select(timeout=0.5):
            if key.fileobj is listener:
                client, _ = listener.accept()
                if target and (not relayed or mode == "greet"):
                    pairs.update(relay(client, target))
                    for end in (client, pairs[client]):
                        selector.register(end, selectors.EVENT_READ)
                    if relayed:
                        greeting.add(pairs[client])
                    relayed = True
                elif mode == "silent":
                    taken.append(client)
                else:
                    client.close()
                continue
            if key.fileobj.fileno() < 0:
                # Closed with its other end earlier in this round.
                continue
            data = key.fileobj.recv(65536)
            other = pairs[key.fileobj]
            if data:
                other.sendall(data)
                if key.fileobj not in greeting:
                    continue
                greeted[key.fileobj] = greeted.get(key.fileobj, b"") + data
                if not setup_complete(greeted[key.fileobj]):
                    continue
            greeting.discard(key.fileobj)
            for end in (key.fileobj, other):
                selector.unregister(end)
                end.close()


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        main()
    finally:
        if os.path.exists(sys.argv[2]):
            os.unlink(sys.argv[2])
