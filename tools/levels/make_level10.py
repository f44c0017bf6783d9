#!/usr/bin/env python3
"""Writes the first draft of level 10, the ink oni's arena, as a Tiled map. Designers edit the .tmj in
Tiled from then on; run this only to start over. Coordinates below are in tiles with y counted up from
the bottom.

A short approach with the first scroll leads to a doorway; once through it the gate drops behind the
player, a lantern keeps the player in the arena after a fall, and the entrance trigger wakes the boss.
The arena is flat (the boss walks and reappears on its floor) with two planks to dodge the blade, the
stone fans and the ring shots from, under a high roof that holds the boss's flight marks."""
import json, os

import tiled

W, H, T = 72, 20, 32
G = {name: i + 1 for i, name in enumerate([
    "ground_top_left", "ground_top", "ground_top_right", "ground_top_single", "in_tl", "in_tr", "in_bl", "in_br",
    "ground_left", "ground_fill", "ground_right", "ground_fill_stone", "ground_bottom_left", "ground_bottom",
    "ground_bottom_right", "ground_single", "wall_top", "wall", "wall_cracked", "stickwall_top", "stickwall",
    "stickwall_b", "noslide_top", "noslide", "noslide_b", "slope_up_right", "slope_up_left", "gentle_ur_low",
    "gentle_ur_high", "gentle_ul_high", "gentle_ul_low", "platform_left", "platform_mid", "platform_right",
    "platform_single", "spikes", "spikes_down", "ink_surface", "ink_fill", "grass_tuft", "grass_tufts",
    "flowers_red", "flowers_yellow", "rock_small", "rock_big", "sign", "mushrooms", "bush"])}

ground = [0] * (W * H)
platforms = [0] * (W * H)
decor = [0] * (W * H)
FLOOR = 3          # top row of the floor; the walkable surface is at y = 4
DOOR_X = 26        # the doorway's column
ARENA_RIGHT = 68   # first column of the arena's right wall


def put(layer, x, y, name):
    if 0 <= x < W and 0 <= y < H:
        layer[(H - 1 - y) * W + x] = G[name]


def block(x0, x1, top, bottom=0):
    for x in range(x0, x1 + 1):
        for y in range(bottom, top + 1):
            put(ground, x, y, "ground_top" if y == top else "ground_fill")
    put(ground, x0, top, "ground_top_left")
    put(ground, x1, top, "ground_top_right")


def wall(x, y0, y1):
    for y in range(y0, y1 + 1):
        put(ground, x, y, "wall")


def plank(x0, x1, y):
    put(platforms, x0, y, "platform_left")
    for x in range(x0 + 1, x1):
        put(platforms, x, y, "platform_mid")
    put(platforms, x1, y, "platform_right")


block(0, W - 1, FLOOR)
wall(0, FLOOR + 1, H - 1)                      # the approach starts at a cliff
for x in range(DOOR_X - 1, DOOR_X + 2):        # the lintel over the doorway, where the gate hangs
    wall(x, FLOOR + 5, H - 1)
for x in range(ARENA_RIGHT, W):                # the arena's far wall
    wall(x, FLOOR + 1, H - 1)
for x in range(DOOR_X + 2, ARENA_RIGHT):       # the arena's roof
    put(ground, x, H - 1, "ground_fill")
plank(8, 11, FLOOR + 4)                        # the approach: a step up to the first scroll
plank(36, 39, FLOOR + 4)
plank(47, 50, FLOOR + 4)

for x, name in [(3, "grass_tufts"), (6, "sign"), (14, "bush"), (19, "rock_small"), (22, "mushrooms"),
                (31, "rock_big"), (43, "rock_small"), (57, "rock_small"), (64, "rock_big")]:
    put(decor, x, FLOOR + 1, name)

next_id = [1]


def obj(name, cls, x, y, w=0, h=0, point=False, props=None):
    """x, y: world tiles of the bottom-left corner (or the point)."""
    o = {"id": next_id[0], "name": name, "type": cls, "x": x * T, "y": (H - y - h) * T, "width": w * T,
         "height": h * T, "rotation": 0, "visible": True}
    if point:
        o["point"] = True
        o["y"] = (H - y) * T
        o["width"] = o["height"] = 0
    if props:
        o["properties"] = props
    next_id[0] += 1
    return o


def prop(name, kind, value):
    return {"name": name, "type": kind, "value": value}


S = FLOOR + 1  # the floor's surface
objects = [
    obj("StartPoint", "", 3, S + 2, point=True, props=[prop("tag", "string", "StartPoint")]),
    obj("CameraBounds", "Level/CameraBounds", 0, 0, W, H, props=[
        prop("LevelCameraBounds.limitLeft", "float", 1), prop("LevelCameraBounds.limitRight", "float", W - 1),
        prop("LevelCameraBounds.limitDown", "float", 1), prop("LevelCameraBounds.limitUp", "float", H - 1)]),
    obj("Gate", "Bosses/BossGate", DOOR_X + 0.5, S, point=True),
    obj("Checkpoint", "Level/Checkpoint", DOOR_X + 4, S, 1, 2),
    obj("BossTrigger", "Bosses/BossTrigger", DOOR_X + 7.5, S, point=True),
    obj("InkOni", "Bosses/InkOni", 62, S, point=True),
    obj("Scroll1", "Items/Scroll1", 9.5, S + 7, point=True),
    obj("Scroll2", "Items/Scroll2", 37.5, S + 8, point=True),
    obj("Scroll3", "Items/Scroll3", 48.5, S + 8, point=True),
]
for x in (5, 6.5, 8.5, 9.5, 10.5, 14, 15.5, 17, 18.5, 20):
    objects.append(obj("Coin", "Items/Coin", x, S + (4.6 if 8 <= x <= 11 else 0.6), point=True))

data = tiled.level_map(W, H, T, next_id[0], "../../tilesets/ground.tsj", [
    tiled.tile_layer(1, "Decor", W, H, decor),
    tiled.tile_layer(2, "Ground", W, H, ground, {"layer": "Ground"}),
    tiled.tile_layer(3, "Platforms", W, H, platforms, {"layer": "Platform", "tag": "Through"}),
    tiled.object_layer(4, objects),
])
data["properties"][0]["value"] = "BossFight"
out = os.path.join(os.path.dirname(__file__), "../../assets/LevelMap/Final Level/Level Map 10.tmj")
with open(out, "w") as f:
    json.dump(data, f, indent=1)
print("wrote", os.path.normpath(out))
