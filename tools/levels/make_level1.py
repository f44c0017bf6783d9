#!/usr/bin/env python3
"""Writes the first draft of level 1 as a Tiled map. Designers edit the .tmj in Tiled from then on;
run this only to start over. Coordinates below are in tiles with y counted up from the bottom."""
import json, os, sys

import tiled

W, H, T = 150, 24, 32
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
ink = [0] * (W * H)
decor = [0] * (W * H)

def put(layer, x, y, name):
    if 0 <= x < W and 0 <= y < H:
        layer[(H - 1 - y) * W + x] = G[name]

def column(x, top, bottom=0):
    """Solid ground in column x from `bottom` up to `top` (the walkable surface is at top + 1)."""
    for y in range(bottom, top + 1):
        put(ground, x, y, "ground_top" if y == top else "ground_fill")

def block(x0, x1, top, bottom=0):
    for x in range(x0, x1 + 1):
        column(x, top, bottom)
    put(ground, x0, top, "ground_top_left")
    put(ground, x1, top, "ground_top_right")

def plank(x0, x1, y):
    put(platforms, x0, y, "platform_left")
    for x in range(x0 + 1, x1):
        put(platforms, x, y, "platform_mid")
    put(platforms, x1, y, "platform_right")

# 1. Open ground to learn running.
block(0, 21, 3)
# 2. A 45-degree slope up, a plateau, then a gentle slope down.
put(ground, 22, 4, "slope_up_right"); column(22, 3)
block(23, 30, 4)
put(ground, 31, 4, "gentle_ul_high"); column(31, 3)
put(ground, 32, 4, "gentle_ul_low"); column(32, 3)
block(33, 44, 3)
# 3. An ink pit: jump it (the ink is a dead zone).
for x in range(45, 48):
    put(ink, x, 2, "ink_surface")
    put(ink, x, 1, "ink_fill")
    column(x, 0)  # a floor under the ink, so a body that sinks in comes to rest
block(48, 61, 3)
# 4. One-way planks up to a step and a high plateau (jump up through them; S drops back down).
plank(52, 55, 5)
plank(57, 60, 7)
block(62, 66, 9)
block(67, 88, 12)
# 5. A shaft to drop down: slide on its walls, wall-jump back up if you like, and walk out under the pillar.
for y in range(6, 15):
    put(ground, 92, y, "stickwall" if y < 9 else "wall")
put(ground, 92, 15, "wall_top")
block(89, 111, 3)
# 6. A slippery block that cannot be slid down: jump over it.
for y in range(4, 6):
    put(ground, 112, y, "noslide")
put(ground, 112, 6, "noslide_top")
block(112, 149, 3)

# Choose each ground tile from its neighbours, so edges and tops join up whatever the shapes above.
GROUND_NAMES = {"ground_top", "ground_fill", "ground_top_left", "ground_top_right"}
solid = set()
for y in range(H):
    for x in range(W):
        gid = ground[(H - 1 - y) * W + x]
        if gid and gid in {G[n] for n in GROUND_NAMES}:
            solid.add((x, y))
slopes = {G[n] for n in ("slope_up_right", "slope_up_left", "gentle_ur_low", "gentle_ur_high", "gentle_ul_high", "gentle_ul_low")}
def filled(x, y):
    if x < 0 or x >= W:
        return True
    if y < 0:
        return True
    if y >= H:
        return False
    return ground[(H - 1 - y) * W + x] != 0 or ink[(H - 1 - y) * W + x] != 0
for (x, y) in solid:
    top_open = not filled(x, y + 1)
    left_open = not filled(x - 1, y)
    right_open = not filled(x + 1, y)
    above = ground[(H - 1 - (y + 1)) * W + x] if y + 1 < H else 0
    if above in slopes:
        name = "ground_fill"
    elif top_open:
        name = "ground_top_single" if left_open and right_open else (
            "ground_top_left" if left_open else ("ground_top_right" if right_open else "ground_top"))
    else:
        name = "ground_left" if left_open else ("ground_right" if right_open else "ground_fill")
    put(ground, x, y, name)

# Decoration on the surfaces.
for x, name in [(2, "grass_tufts"), (6, "flowers_red"), (14, "bush"), (25, "grass_tuft"),
                (28, "mushrooms"), (35, "rock_small"), (52, "flowers_yellow"), (57, "bush"), (72, "rock_big"),
                (86, "grass_tufts"), (90, "flowers_red"), (101, "bush"), (118, "mushrooms"), (126, "grass_tuft"),
                (134, "flowers_yellow")]:
    top = max((y for y in range(H) if ground[(H - 1 - y) * W + x]), default=-1)
    if top >= 0:
        put(decor, x, top + 1, name)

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

objects = [
    obj("StartPoint", "", 3, 6, point=True, props=[prop("tag", "string", "StartPoint")]),
    obj("CameraBounds", "Level/CameraBounds", 0, 0, W, H, props=[
        prop("LevelCameraBounds.limitLeft", "float", 0), prop("LevelCameraBounds.limitRight", "float", W),
        prop("LevelCameraBounds.limitDown", "float", 0), prop("LevelCameraBounds.limitUp", "float", H)]),
    obj("Checkpoint", "Level/Checkpoint", 50, 4, 1, 2),
    obj("Checkpoint", "Level/Checkpoint", 70, 13, 1, 2),
    obj("Checkpoint", "Level/Checkpoint", 100, 4, 1, 2),
    obj("Spikes", "Hazards/Spikes", 78, 13, 1, 1),
    obj("Spikes", "Hazards/Spikes", 106, 4, 1, 1),
    obj("Spikes", "Hazards/Spikes", 107, 4, 1, 1),
    obj("ZoomZone", "Camera/ZoomZone", 96, 4, 8, 3),  # low over flat ground: it must not hide a drop
    obj("LookAtTheFlag", "Camera/LookPoint", 124, 4, 1, 6),
    obj("Finish", "Level/FinishFlag", 140, 4, 1, 3),
]

# The world opens with a short talk at the start point (Next or Skip), then the first lesson: the sign by
# the path teaches jump and wall jump.
objects += [
    obj("Opening", "Dialogue/ConversationZone", 2, 4, 2, 4, props=[
        prop("DialogUITrigger.dialogueFile", "string", "level1"),
        prop("DialogUITrigger.conversation", "string", "opening")]),
    obj("JumpSign", "Dialogue/InformationSign", 9, 4, point=True),
]

# Coins along the way (rows on the ground and planks, arcs over the pit and the spikes, a column down the
# shaft), the coin magnet with one magnet on the high plateau, and the three scrolls hidden off the path:
# high over the ink pit, on top of the shaft's pillar (wall-jump up), high above the second plank.
def coins(points):
    for x, y in points:
        objects.append(obj("Coin", "Items/Coin", x, y, point=True))
def row(x0, x1, y, step=1.5):
    n = int((x1 - x0) / step) + 1
    return [(x0 + i * step, y) for i in range(n)]
def arc(x0, x1, y, height, n):
    return [(x0 + (x1 - x0) * i / (n - 1), y + height * (1 - (2 * i / (n - 1) - 1) ** 2)) for i in range(n)]
coins(row(6, 19.5, 4.6))
coins(row(24, 30, 5.6))
coins(arc(43.5, 48.5, 4.6, 2, 5))
coins(row(52.5, 55.5, 6.6, 1) + row(57.5, 60.5, 8.6, 1))
coins(row(69, 76.5, 13.6) + row(80, 87.5, 13.6))
coins([(90.5, y) for y in (11, 9.5, 8, 6.5)])
coins(row(94, 104, 4.6) + arc(105, 108.5, 4.6, 2, 4) + row(110, 111, 4.6, 1))
coins(row(114, 138, 4.6))
objects += [
    obj("Magnet", "Items/Magnet", 3, 6, point=True),
    obj("MagnetItem", "Items/MagnetItem", 68.5, 13, point=True),
    obj("Scroll1", "Items/Scroll1", 46.5, 9, point=True),
    obj("Scroll2", "Items/Scroll2", 92.5, 16.3, point=True),
    obj("Scroll3", "Items/Scroll3", 58.5, 11.5, point=True),
]

data = tiled.level_map(W, H, T, next_id[0], "../../tilesets/ground.tsj", [
    tiled.tile_layer(1, "Decor", W, H, decor),
    tiled.tile_layer(2, "Ground", W, H, ground, {"layer": "Ground"}),
    tiled.tile_layer(3, "Platforms", W, H, platforms, {"layer": "Platform", "tag": "Through"}),
    tiled.tile_layer(4, "Ink", W, H, ink, {"layer": "Hazard", "tag": "DeadZone", "sortingLayer": "Foreground"}),
    tiled.object_layer(5, objects),
])
out = os.path.join(os.path.dirname(__file__), "../../assets/LevelMap/Final Level/Level Map 1.tmj")
with open(out, "w") as f:
    json.dump(data, f, indent=1)
print("wrote", os.path.normpath(out))
