#!/usr/bin/env python3
"""Writes tests/fixtures/levels/simple_enemies.tmj: one stretch of ground showing the simple walkers.

    python3 tools/levels/make_simple_enemies_fixture.py

From the start: an ink beetle patrolling between a low wall and the edge of a ditch (it turns at both and
spits ink at the player ahead of it), a second beetle patrolling a raised block it never walks off, a snail
that hides in its shell when hurt and stings what touches it, an ink moth flitting over the ground before the
flag, and the flag.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import strip  # noqa: E402

W, H, T = 48, 14, 32
FLOOR = 3  # world y of the floor's top
GROUND_TOP, GROUND_FILL, WALL_TOP, WALL = 2, 10, 17, 18  # tileset ids + 1


def main():
    m = strip.Strip(W, H, T)
    put = m.put

    ditch = range(20, 22)
    for x in range(W):
        if x in ditch:
            put(x, 0, GROUND_TOP)
            continue
        for y in range(FLOOR):
            put(x, y, GROUND_TOP if y == FLOOR - 1 else GROUND_FILL)
    put(8, FLOOR, WALL_TOP)  # the first beetle's wall, low enough for the player to hop
    for x in range(28, 35):  # the second beetle's raised block
        put(x, FLOOR, GROUND_FILL)
        put(x, FLOOR + 1, GROUND_TOP)
    for x in (0, W - 1):  # the level's ends
        for y in range(FLOOR, H):
            put(x, y, WALL)

    py = m.py
    objects, obj = m.objects, m.obj

    obj("StartPoint", "", 2.5, FLOOR, props={"tag": "StartPoint"})
    objects[0]["y"] = py(FLOOR)
    obj("CameraBounds", "Level/CameraBounds", W / 2, 0, W, H,
        {"LevelCameraBounds.limitLeft": 0, "LevelCameraBounds.limitRight": W, "LevelCameraBounds.limitDown": 0,
         "LevelCameraBounds.limitUp": H})
    obj("Beetle", "Enemies/Beetle", 14.5, FLOOR, props={"EnemyAI.patrolLimitLeft": 8, "EnemyAI.patrolLimitRight": 8})
    obj("BlockBeetle", "Enemies/Beetle", 31.5, FLOOR + 2,
        props={"EnemyAI.patrolLimitLeft": 6, "EnemyAI.patrolLimitRight": 6})
    obj("Snail", "Enemies/Snail", 40.5, FLOOR)
    obj("Moth", "Enemies/Moth", 43, FLOOR + 0.6)
    obj("Finish", "Level/FinishFlag", 44.5, FLOOR, 1, 3)

    m.write("simple_enemies.tmj")


if __name__ == "__main__":
    main()
