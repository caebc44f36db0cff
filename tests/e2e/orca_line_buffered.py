#!/usr/bin/python3
"""Runs Debian's Orca with its debug log written line by line.

  orca_line_buffered.py LOG [ORCA ARGS...]

Orca's own --debug-file writes the log in blocks, so the test would read
what Orca said long after it said it. This opens the log line-buffered
before Orca starts, at the level that holds every spoken line
("SPEECH OUTPUT: '...'").
"""

import runpy
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
