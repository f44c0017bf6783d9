#!/usr/bin/env python3
"""Writes tests/fixtures/levels/switches.tmj: a short level of the switches, gates and teleports on flat
ground. The door key lies before a locked gate; a pressure switch in a notch of the floor sinks the wall
after it while the player stands on it; a teleport takes the player past a wall too high to jump, to an
exit placed on its own; a dark room clears while the player walks through it, past bamboo cover to hide
behind; then the finish flag. A spinning cross, a cross that blows turn and one that blows set swinging
hang over the way. Coordinates are in tiles, y counted up from the bottom."""
from strip import Strip

W, H = 60, 20
TOP, FILL, WALL_TOP, WALL = 2, 10, 17, 18  # tile ids in ground.tsj (first gid 1)
FLOOR = 3  # the walkable ground is at y = 3
NOTCH = 18  # the tile column the pressure switch fills
HIGH_WALL = (33, 34)  # tile columns of the wall only the teleport passes


def main():
    s = Strip(W, H)
    for x in range(W):
        top = H - 2 if x in HIGH_WALL else FLOOR - 2 if x == NOTCH else FLOOR - 1
        for y in range(top + 1):
            wall = x in HIGH_WALL and y >= FLOOR
            grass = y == top and x != NOTCH  # the notch's floor lies under the switch
            s.put(x, y, (WALL_TOP if y == top else WALL) if wall else (TOP if grass else FILL))

    s.obj("StartPoint", "", 2, FLOOR + 1, props={"tag": "StartPoint"})
    s.obj("CameraBounds", "Level/CameraBounds", 0, 0, props={
        "LevelCameraBounds.limitLeft": 0, "LevelCameraBounds.limitRight": W,
        "LevelCameraBounds.limitDown": 0, "LevelCameraBounds.limitUp": H})
    s.obj("Key", "Items/Key", 6, FLOOR + 0.5)
    s.obj("LockedGate", "Switches/Gate", 12, FLOOR, props={"TheGate.isLocked": "true"})
    # The switch fills the notch, its top flush with the floor; its wall stands 3 units on.
    s.obj("Switch", "Switches/PressureSwitch", NOTCH + 0.5, FLOOR - 1)
    exit_point = s.obj("TeleportExit", "Switches/TeleportExit", 40, FLOOR)
    teleport = s.obj("Teleport", "Switches/Teleport", 29, FLOOR)
    teleport["properties"] = [{"name": "Teleport.position2", "type": "object", "value": exit_point["id"]}]
    # The rest stand out of the way of the walk: a cross spinning for good over the key, a cross that
    # blows turn over the sunk wall, and past the exit a dark room with bamboo cover in it.
    s.obj("Spinner", "Switches/Spinner", 8, FLOOR + 4)
    s.obj("StepRotator", "Switches/StepRotator", 25, FLOOR + 3)
    s.obj("DarkRoom", "Switches/DarkRoom", 47, FLOOR)
    s.obj("HidingCover", "Switches/HidingCover", 45, FLOOR)
    s.obj("SwingingCross", "Switches/SwingingCross", 51, FLOOR + 6)
    s.obj("Finish", "Level/FinishFlag", W - 6, FLOOR, 1, 3)
    s.write("switches.tmj")


if __name__ == "__main__":
    main()
