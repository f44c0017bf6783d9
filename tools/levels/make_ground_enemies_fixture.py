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


def main():
    m = strip.Strip(W, H, T)
    put = m.put

    pool = range(30, 38)
    m.walled_floor(FLOOR, gaps=pool)
    put(14, FLOOR, strip.WALL_TOP)  # a low wall the soldier turns at and the player hops over
    m.raised_block(range(18, 27), FLOOR)  # the charger's raised block

    obj = m.obj

    m.start_and_camera(2.5, FLOOR)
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
