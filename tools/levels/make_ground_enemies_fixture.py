#!/usr/bin/env python3
"""Writes tests/fixtures/levels/ground_enemies.tmj: one stretch of ground showing each ground enemy.

    python3 tools/levels/make_ground_enemies_fixture.py

From the start: a foot soldier patrolling up to a low wall, a charger on a raised block that turns at its
ledges and runs at the player, a pit of water with a swimmer in it, a flier over the ground, and the flag.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import strip  # noqa: E402

W, H, T = 64, 14, 32
FLOOR = 3  # world y of the floor's top
GROUND_TOP, GROUND_FILL, WALL_TOP, WALL = 2, 10, 17, 18  # tileset ids + 1


def main():
    m = strip.Strip(W, H, T)
    put = m.put

    pool = range(30, 38)
    for x in range(W):
        if x in pool:
            put(x, 0, GROUND_TOP)
            continue
        for y in range(FLOOR):
            put(x, y, GROUND_TOP if y == FLOOR - 1 else GROUND_FILL)
    put(14, FLOOR, WALL_TOP)  # a low wall the soldier turns at and the player hops over
    for x in range(18, 27):  # the charger's raised block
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
    obj("Soldier", "Enemies/FootSoldier", 9.5, FLOOR, props={"EnemyGrounded.localLimitRight": 6})
    obj("Charger", "Enemies/Charger", 22.5, FLOOR + 2,
        props={"SmartEnemyGrounded.patrolLimitLeft": 6, "SmartEnemyGrounded.patrolLimitRight": 6})
    obj("Water", "World/WaterZone", 34, 1, props={"WaterZone.width": 8, "WaterZone.depth": 2})
    obj("Swimmer", "Enemies/Swimmer", 34, 1.2)
    obj("Flier", "Enemies/Flier", 46.5, FLOOR + 3.5)
    obj("Finish", "Level/FinishFlag", 60.5, FLOOR, 1, 3)

    m.write("ground_enemies.tmj")


if __name__ == "__main__":
    main()
