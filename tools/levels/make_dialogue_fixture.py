#!/usr/bin/env python3
"""Writes tests/fixtures/levels/dialogue.tmj: one stretch of ground with each way the game talks.

    python3 tools/levels/make_dialogue_fixture.py

From the start: a conversation as the level opens, a talking elder (press down near him), a sign that
teaches the jump, a sign that reveals the dash button, a sign handing out darts, a tutorial picture and the
flag.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tiled  # noqa: E402

W, H, T = 64, 14, 32
FLOOR = 3  # world y of the floor's top
GROUND_TOP, GROUND_FILL, WALL_TOP, WALL = 2, 10, 17, 18  # tileset ids + 1


def row(world_y):
    """The map row whose tile spans world y .. y + 1."""
    return H - 1 - world_y


def main():
    ground = [0] * (W * H)

    def put(x, world_y, gid):
        ground[row(world_y) * W + x] = gid

    for x in range(W):
        for y in range(FLOOR):
            put(x, y, GROUND_TOP if y == FLOOR - 1 else GROUND_FILL)
    for x in (0, W - 1):  # the level's ends
        for y in range(FLOOR, H):
            put(x, y, WALL)

    def px(world_x):
        return world_x * T

    def py(world_y):
        return (H - world_y) * T

    objects = []

    def obj(name, kind, x, y, w=0, h=0, props=None):
        o = {"id": len(objects) + 1, "name": name, "type": kind, "x": px(x) - w * T / 2, "y": py(y) - h * T,
             "width": w * T, "height": h * T, "rotation": 0, "visible": True}
        if w == 0:
            o["point"] = True
            o["x"] = px(x)
        if props:
            o["properties"] = [{"name": k, "type": "float" if isinstance(v, (int, float)) else ("bool" if v == "true" else "string"), "value": True if v == "true" else v}
                               for k, v in props.items()]
        objects.append(o)

    obj("StartPoint", "", 2.5, FLOOR, props={"tag": "StartPoint"})
    objects[0]["y"] = py(FLOOR)
    obj("CameraBounds", "Level/CameraBounds", W / 2, 0, W, H,
        {"LevelCameraBounds.limitLeft": 0, "LevelCameraBounds.limitRight": W, "LevelCameraBounds.limitDown": 0,
         "LevelCameraBounds.limitUp": H})
    obj("Opening", "Dialogue/ConversationZone", 3.5, FLOOR, 2, 4,
        props={"DialogUITrigger.dialogueFile": "level1", "DialogUITrigger.conversation": "opening"})
    obj("Elder", "Dialogue/TalkingCharacter", 12.5, FLOOR, props=
        {"TalkingGuySimple.dialogueFile": "level1", "TalkingGuySimple.lines": "elder"})
    obj("JumpSign", "Dialogue/InformationSign", 20.5, FLOOR, props={"InformationSign.activeButton": "Jump"})
    obj("DashSign", "Dialogue/InformationSign", 28.5, FLOOR, props={"InformationSign.activeButton": "Dash"})
    obj("DartsSign", "Dialogue/InformationSign", 36.5, FLOOR,
        props={"InformationSign.spawnItem": "true", "InformationSign.item": "Items/Darts"})
    obj("Tutorial", "Dialogue/TutorialFlag", 46.5, FLOOR, 1, 3)
    obj("Finish", "Level/FinishFlag", 60.5, FLOOR, 1, 3)

    level = tiled.level_map(W, H, T, len(objects) + 1, "../../../assets/tilesets/ground.tsj",
                            [tiled.tile_layer(1, "Ground", W, H, ground, {"layer": "Ground"}),
                             tiled.object_layer(2, objects)])
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "fixtures", "levels",
                       "dialogue.tmj")
    with open(out, "w") as f:
        json.dump(level, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
