"""Copies a PipeWire configuration from standard input to standard output
without the entry of one module in its context.modules, for a test desktop
that must not load it: without_module.py MODULE < pipewire.conf"""
import re
import sys


def without_module(text, module):
    entry = re.compile(r"\{\s*name\s*=\s*" + re.escape(module) + r"(\s|$)")
    kept, depth, skipping = [], 0, False
    for line in text.split("\n"):
        code = line.split("#", 1)[0]
        if not skipping and entry.search(code):
            skipping, depth = True, 0
        if skipping:
            depth += code.count("{") - code.count("}")
            skipping = depth > 0
            continue
        kept.append(line)
    return "\n".join(kept)


if __name__ == "__main__":
    sys.stdout.write(without_module(sys.stdin.read(), sys.argv[1]))
