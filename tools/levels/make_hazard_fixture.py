#!/usr/bin/env python3
"""Writes tests/fixtures/levels/hazards.tmj: a strip of flat ground with every trap and hazard in a row
(mine, spear row, straight laser stopped by a pillar, flame jet, laser over two mirrors, falling spiked
block, spiked barrel, orb turret, homing stones, falling stone, an ink pit with a deadly zone, a stone
wheel woken behind the player) and the finish flag. Coordinates are in tiles, y counted up from the
bottom."""
import json, os

import tiled

W, H, T = 92, 14, 32
TOP, FILL, TOP_L, TOP_R, WALL_TOP, WALL, INK_TOP, INK = 2, 10, 1, 3, 17, 18, 38, 39
SURFACE = 3  # the walkable ground is at y = 3

ground = [0] * (W * H)
ink = [0] * (W * H)


def put(layer, x, y, gid):
    layer[(H - 1 - y) * W + x] = gid


def block(x0, x1, top=SURFACE - 1):
    for x in range(x0, x1 + 1):
        for y in range(top + 1):
            put(ground, x, y, TOP if y == top else FILL)
    put(ground, x0, top, TOP_L)
    put(ground, x1, top, TOP_R)


block(0, 69)
for x in range(70, 73):  # an ink pit with a deadly zone in it
    put(ink, x, 1, INK_TOP)
    put(ink, x, 0, INK)
block(73, W - 1)
for y in range(SURFACE, SURFACE + 3):  # the pillar that stops the straight laser
    put(ground, 24, y, WALL_TOP if y == SURFACE + 2 else WALL)

next_id = [1]


def obj(name, cls, x, y, props=None):
    """A point object at (x, y) tiles."""
    o = {"id": next_id[0], "name": name, "type": cls, "x": x * T, "y": (H - y) * T, "width": 0, "height": 0,
         "rotation": 0, "visible": True, "point": True}
    if props:
        o["properties"] = [{"name": k, "type": kind, "value": v} for k, kind, v in props]
    next_id[0] += 1
    return o


objects = [
    obj("StartPoint", "", 2, SURFACE + 1, [("tag", "string", "StartPoint")]),
    obj("CameraBounds", "Level/CameraBounds", 0, 0, [
        ("LevelCameraBounds.limitLeft", "float", 0), ("LevelCameraBounds.limitRight", "float", W),
        ("LevelCameraBounds.limitDown", "float", 0), ("LevelCameraBounds.limitUp", "float", H)]),
    obj("Mine", "Hazards/Mine", 8, SURFACE),
    obj("SpearTrap", "Hazards/SpearTrap", 12, SURFACE),
    obj("LaserStraight", "Hazards/LaserStraight", 18, SURFACE + 0.6),
    obj("FlameJet", "Hazards/FlameJet", 28, SURFACE),
    obj("LaserReflect", "Hazards/LaserReflect", 32.5, SURFACE),
    obj("MirrorUp", "Hazards/MirrorSlash", 32.5, SURFACE + 5),
    obj("MirrorDown", "Hazards/MirrorBackslash", 36.5, SURFACE + 5),
    obj("FallingSpikedBlock", "Hazards/FallingSpikedBlock", 42, SURFACE + 4.5),
    obj("SpikedBarrel", "Hazards/SpikedBarrel", 47, SURFACE),
    obj("OrbTurret", "Hazards/OrbTurret", 58, SURFACE),
    obj("TriggerStones", "Hazards/TriggerStones", 61, SURFACE),
    obj("FallingStone", "Hazards/FallingStone", 66, SURFACE + 6),
    obj("InkPit", "Hazards/KillZone", 71.5, 0),
    obj("TriggerChaser", "Hazards/TriggerChaser", 80, SURFACE),
    obj("Finish", "Level/FinishFlag", 88, SURFACE),
]

data = tiled.level_map(W, H, T, next_id[0], "../../../assets/tilesets/ground.tsj", [
    tiled.tile_layer(1, "Ground", W, H, ground, {"layer": "Ground"}),
    tiled.tile_layer(2, "Ink", W, H, ink, {"sortingLayer": "Foreground"}),
    tiled.object_layer(3, objects),
])
out = os.path.join(os.path.dirname(__file__), "../../tests/fixtures/levels/hazards.tmj")
with open(out, "w") as f:
    json.dump(data, f, indent=1)
print("wrote", os.path.normpath(out))
