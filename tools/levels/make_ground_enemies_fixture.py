#!/usr/bin/env python3
"""Writes tests/fixtures/levels/ground_enemies.tmj: one stretch of ground showing each ground enemy.

    python3 tools/levels/make_ground_enemies_fixture.py

From the start: a foot soldier patrolling up to a low wall, a charger on a raised block that turns at its
ledges and runs at the player, a pit of water with a swimmer in it, a flier over the ground, and the flag.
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
            o["properties"] = [{"name": k, "type": "float" if isinstance(v, (int, float)) else "string", "value": v}
                               for k, v in props.items()]
        objects.append(o)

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

    level = tiled.level_map(W, H, T, len(objects) + 1, "../../../assets/tilesets/ground.tsj",
                            [tiled.tile_layer(1, "Ground", W, H, ground, {"layer": "Ground"}),
                             tiled.object_layer(2, objects)])
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "fixtures", "levels",
                       "ground_enemies.tmj")
    with open(out, "w") as f:
        json.dump(level, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
