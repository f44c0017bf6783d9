#!/usr/bin/env python3
"""Writes a recoloured copy of a sprite sheet source, for a character that moves like another but is
someone else (its own colours, its own sheet name):

    python3 tools/art/recolor.py player sumi "R:V r:v B:N b:n c:y"

reads tools/art/src/sprites/player.txt and writes tools/art/src/sprites/sumi.txt with every pixel of colour
R drawn in V, and so on (palette characters, see tools/art/src/palette.txt). Run tools/art/generate.py after.
"""
import os
import sys

SPRITES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "src", "sprites")


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    base, name, pairs = argv[1], argv[2], argv[3]
    table = str.maketrans({a: b for a, b in (p.split(":") for p in pairs.split())})
    with open(os.path.join(SPRITES, base + ".txt"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = [f"# Made by tools/art/recolor.py from {base}.txt ({pairs}); edit {base}.txt and run it again."]
    for line in lines:
        if line.startswith("sheet "):
            out.append("sheet " + name)
        elif line.startswith("@swap"):
            out.append(line.translate(table))
        elif line and " " not in line and not line.startswith(("#", "@")):
            out.append(line.translate(table))  # a row of pixels
        else:
            out.append(line)
    with open(os.path.join(SPRITES, name + ".txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main(sys.argv)
