#!/usr/bin/env python3
"""Writes tests/fixtures/levels/enemy_attacks.tmj: a strip of ground with one arena per attacking enemy.

    python3 tools/levels/make_enemy_attacks_fixture.py

From the start: an archer, a bomb thrower, a summoner, a walking bomb and a cannon facing back at the
player, each on its own stretch of ground with a heart after it, and the flag at the end.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import strip  # noqa: E402

W, H, T = 124, 14, 32
FLOOR = 3  # world y of the floor's top
ARENAS = [("Archer", "Enemies/Archer", 16), ("Thrower", "Enemies/BombThrower", 38),
          ("Summoner", "Enemies/Summoner", 60), ("Bomber", "Enemies/Bomber", 82), ("Cannon", "Enemies/Cannon", 106)]


def main():
    m = strip.Strip(W, H, T)
    m.walled_floor(FLOOR)
    obj = m.obj

    m.start_and_camera(2.5, FLOOR)
    for name, template, x in ARENAS:
        obj(name, template, x + 0.5, FLOOR)
        obj(name + "Heart", "Items/Heart", x + 9.5, FLOOR + 0.5)
    obj("Finish", "Level/FinishFlag", W - 3.5, FLOOR, 1, 3)

    m.write("enemy_attacks.tmj")


if __name__ == "__main__":
    main()
