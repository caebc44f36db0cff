#!/usr/bin/env python3
"""Looks at one frame of the screen, as raw RGB bytes of WIDTH x HEIGHT.

    screen_frame.py FILE WIDTH HEIGHT bbox RRGGBB
        the bounding box "LEFT TOP WIDTH HEIGHT" of every pixel that is not
        RRGGBB, or "none"
    screen_frame.py FILE WIDTH HEIGHT magnifier LEFT TOP CENTRE OTHERS [SPLIT RIGHT]
        "none", or the first pixel of the magnifier at LEFT TOP that differs
        from what it should show: CENTRE on the sampled pixel's block,
        black on the crosshair's row and column, OTHERS everywhere
        else, or RIGHT from its column SPLIT on. The magnifier's size, the
        block's start, the magnification and the crosshair's line come from
        the environment, E2E_MAGNIFIER_SIZE, E2E_SAMPLED_BLOCK,
        E2E_MAGNIFICATION and E2E_CROSSHAIR, as the
        build wrote them into layout-places.sh
    screen_frame.py FILE WIDTH HEIGHT changed OTHER
        the bounding box "LEFT TOP WIDTH HEIGHT" of the largest patch of
        pixels that differ from the frame OTHER, a window come up between
        the two, apart from a blinking text cursor elsewhere; or "none"
"""
import os
import sys

# Changed pixels closer than a cell apart belong to one patch.
CELL = 16


def largest_change(data, other, width, height):
    columns, rows = (width + CELL - 1) // CELL, (height + CELL - 1) // CELL
    changed = {}
    row_bytes = width * 3
    for y in range(height):
        start = y * row_bytes
        if data[start:start + row_bytes] == other[start:start + row_bytes]:
            continue
        for x in range(width):
            i = start + x * 3
            if data[i:i + 3] != other[i:i + 3]:
                box = changed.setdefault((x // CELL, y // CELL), [x, y, x, y])
                box[0], box[1], box[2], box[3] = min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)
    best, seen = None, set()
    for start in changed:
        if start in seen:
            continue
        seen.add(start)
        patch, todo = [], [start]
        while todo:
            cx, cy = todo.pop()
            patch.append(changed[(cx, cy)])
            for nx in range(max(cx - 1, 0), min(cx + 2, columns)):
                for ny in range(max(cy - 1, 0), min(cy + 2, rows)):
                    if (nx, ny) in changed and (nx, ny) not in seen:
                        seen.add((nx, ny))
                        todo.append((nx, ny))
        if best is None or len(patch) > len(best):
            best = patch
    if best is None:
        return "none"
    left, top = min(b[0] for b in best), min(b[1] for b in best)
    right, bottom = max(b[2] for b in best), max(b[3] for b in best)
    return "%d %d %d %d" % (left, top, right - left + 1, bottom - top + 1)


def main():
    path, width, height, command = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    data = open(path, "rb").read()
    if len(data) < width * height * 3:
        print("short frame", file=sys.stderr)
        return 1

    def pixel(x, y):
        i = (y * width + x) * 3
        return "%02X%02X%02X" % (data[i], data[i + 1], data[i + 2])

    if command == "bbox":
        background = bytes.fromhex(sys.argv[5]) * 1
        left, top, right, bottom = width, height, -1, -1
        row_bytes = width * 3
        for y in range(height):
            row = data[y * row_bytes:(y + 1) * row_bytes]
            xs = [x for x in range(width) if row[x * 3:x * 3 + 3] != background]
            if xs:
                left, right = min(left, xs[0]), max(right, xs[-1])
                top, bottom = min(top, y), y
        print("none" if right < 0 else "%d %d %d %d" % (left, top, right - left + 1, bottom - top + 1))
    elif command == "changed":
        print(largest_change(data, open(sys.argv[5], "rb").read(), width, height))
    elif command == "magnifier":
        size, block, magnification, crosshair = (int(os.environ[name]) for name in (
            "E2E_MAGNIFIER_SIZE", "E2E_SAMPLED_BLOCK", "E2E_MAGNIFICATION", "E2E_CROSSHAIR"))
        in_block = range(block, block + magnification)
        left, top, centre, others = int(sys.argv[5]), int(sys.argv[6]), sys.argv[7].upper(), sys.argv[8].upper()
        split, right = (int(sys.argv[9]), sys.argv[10].upper()) if len(sys.argv) > 10 else (size, others)
        for y in range(size):
            for x in range(size):
                want = ("000000" if crosshair in (x, y) else centre if x in in_block and y in in_block
                        else right if x >= split else others)
                got = pixel(left + x, top + y)
                if got != want:
                    print("(%d, %d) is %s instead of %s" % (x, y, got, want))
                    return 0
        print("none")
    return 0


sys.exit(main())
