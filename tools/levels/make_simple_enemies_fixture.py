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


def main():
    m = strip.Strip(W, H, T)
    put = m.put

    ditch = range(20, 22)
    m.walled_floor(FLOOR, gaps=ditch)
    put(8, FLOOR, strip.WALL_TOP)  # the first beetle's wall, low enough for the player to hop
    m.raised_block(range(28, 35), FLOOR)  # the second beetle's raised block

    obj = m.obj

    m.start_and_camera(2.5, FLOOR)
    obj("Beetle", "Enemies/Beetle", 14.5, FLOOR, props={"EnemyAI.patrolLimitLeft": 8, "EnemyAI.patrolLimitRight": 8})
    obj("BlockBeetle", "Enemies/Beetle", 31.5, FLOOR + 2,
        props={"EnemyAI.patrolLimitLeft": 6, "EnemyAI.patrolLimitRight": 6})
    obj("Snail", "Enemies/Snail", 40.5, FLOOR)
    obj("Moth", "Enemies/Moth", 43, FLOOR + 0.6)
    obj("Finish", "Level/FinishFlag", 44.5, FLOOR, 1, 3)

    m.write("simple_enemies.tmj")


if __name__ == "__main__":
    main()
