#!/usr/bin/env python3
"""Writes tests/fixtures/levels/breakables.tmj: a strip of ground with the bumped, crumbling and bouncy
pieces in the order a run meets them: a treasure box in the way (cut it open), a stone block and a
treasure block overhead (jump into them), a spring before a wall too high to jump, a crumbling ledge and
a bridge of falling planks over two pits, and the finish flag. Coordinates are in tiles, y counted up
from the bottom."""
from strip import Strip

W, H = 76, 18
TOP, FILL, TOP_L, TOP_R = 2, 10, 1, 3  # tile ids in ground.tsj (first gid 1)
SURFACE = 3  # the walkable ground is at y = 3
WALL_TOP = 12  # the wall the spring throws the player over
PIT_1 = range(45, 48)  # under the crumbling ledge
PIT_2 = range(53, 59)  # under the bridge


def ground_column(s, x, top):
    for y in range(top):
        s.put(x, y, TOP if y == top - 1 else FILL)


def main():
    s = Strip(W, H)
    for x in range(W):
        if x in PIT_1 or x in PIT_2:
            continue
        ground_column(s, x, WALL_TOP if 28 <= x <= 33 else SURFACE)
    for x in (PIT_1.start - 1, PIT_2.start - 1):
        s.put(x, SURFACE - 1, TOP_R)
    for x in (PIT_1.stop, PIT_2.stop):
        s.put(x, SURFACE - 1, TOP_L)

    s.obj("StartPoint", "", 2, SURFACE + 1, props={"tag": "StartPoint"})
    s.obj("CameraBounds", "Level/CameraBounds", 0, 0, props={
        "LevelCameraBounds.limitLeft": 0, "LevelCameraBounds.limitRight": W,
        "LevelCameraBounds.limitDown": 0, "LevelCameraBounds.limitUp": H})
    s.obj("TreasureBox", "Breakables/TreasureBox", 7, SURFACE)
    s.obj("StoneBlock", "Breakables/StoneBlock", 13, SURFACE + 2.6)
    s.obj("TreasureBlock", "Breakables/TreasureBlock", 18, SURFACE + 2.6)
    s.obj("Spring", "Breakables/Spring", 24, SURFACE, props={"Spring.pushUp": 30})
    s.obj("Checkpoint", "Level/Checkpoint", 40, SURFACE)
    s.obj("CrumblingLedge", "Breakables/CrumblingLedge", 46.5, SURFACE - 0.5)
    for i, x in enumerate(range(PIT_2.start, PIT_2.stop)):
        s.obj("BridgePlank" + str(i + 1), "Breakables/BridgePlank", x + 0.5, SURFACE - 0.38)
    s.obj("InkPit1", "Hazards/KillZone", 46.5, 0)
    s.obj("InkPit2", "Hazards/KillZone", 54.5, 0)
    s.obj("InkPit3", "Hazards/KillZone", 57.5, 0)
    s.obj("Finish", "Level/FinishFlag", W - 4, SURFACE)
    s.write("breakables.tmj")


if __name__ == "__main__":
    main()
