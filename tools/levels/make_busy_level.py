#!/usr/bin/env python3
"""Writes a busy level for the frame-cost benchmarks: a long stretch of ground with steps, moving platforms
that each carry an enemy, enemies of the game's enemy templates (foot soldiers, chargers and fliers; three
in four stand idle, the rest patrol, and all sleep when far from the camera, as their templates say), the
game's coins, hazards and checkpoints. Everything is spread evenly along the level, so a level made N times
longer at the same density holds N times as much.

  make_busy_level.py --out FILE.tmj [--length 400] [--enemies 200] [--planks 50] [--coins 500]
                     [--hazards 30] [--scale 1] [--far-coins]

--scale multiplies the length and every count. --far-coins puts all coins in the last tenth of the level,
far from where the player starts, instead of along all of it. The tileset is referred to where it lies in
assets/, so the map can be written anywhere inside a data folder."""
import argparse, json, os

import tiled

H, T = 24, 32
GROUND_TOP, GROUND_FILL = 2, 10  # tile ids in ground.tsj (first gid 1)
FLOOR = 3  # rows 0..FLOOR are ground; the surface is at FLOOR + 1


def parse():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--out", required=True)
    p.add_argument("--length", type=int, default=400, help="tiles")
    p.add_argument("--enemies", type=int, default=200, help="riders on the planks included")
    p.add_argument("--planks", type=int, default=50, help="moving platforms, each with a rider")
    p.add_argument("--coins", type=int, default=500)
    p.add_argument("--hazards", type=int, default=30, help="spikes and checkpoints, half each")
    p.add_argument("--scale", type=int, default=1)
    p.add_argument("--far-coins", action="store_true")
    a = p.parse_args()
    for name in ("length", "enemies", "planks", "coins", "hazards"):
        setattr(a, name, getattr(a, name) * a.scale)
    return a


# Enemy templates in turn, with the override that keeps one standing where it is.
ENEMIES = [("FootSoldier", "Enemies/FootSoldier", {"name": "EnemyGrounded.moveSpeed", "type": "float", "value": 0}),
           ("Charger", "Enemies/Charger", {"name": "SmartEnemyGrounded.startAction", "type": "string", "value": "STAND"}),
           ("Flier", "Enemies/Flier", {"name": "SmartEnemyGrounded.startAction", "type": "string", "value": "STAND"})]
FLIER_HEIGHT = 1.5  # above the ground
PATROLLING = 4  # one enemy in this many patrols; the others stand idle


def enemy(i, rides=False):
    """The i-th enemy's name, template and properties; riders are chargers (a foot soldier walks off a plank
    that moves sideways) and stand still."""
    name, template, idle = ENEMIES[1 if rides else i % len(ENEMIES)]
    return name, template, [] if i % PATROLLING == PATROLLING - 1 and not rides else [idle]


def spread(count, start, end):
    """`count` positions spaced evenly over [start, end)."""
    return [start + (end - start) * (i + 0.5) / count for i in range(count)] if count > 0 else []


def main():
    a = parse()
    W = a.length
    ground = [0] * (W * H)

    def put(layer, x, y, gid):
        if 0 <= x < W and 0 <= y < H:
            layer[(H - 1 - y) * W + x] = gid

    def top_at(x):  # height of the walkable surface in column x
        return FLOOR + 1 + (1 if (x // 20) % 4 == 2 else 0)  # a one-tile step every 80 tiles

    for x in range(W):
        top = top_at(x) - 1
        for y in range(top + 1):
            put(ground, x, y, GROUND_TOP if y == top else GROUND_FILL)

    next_id = [1]
    objects = []

    def obj(name, cls, x, y, w=0.0, h=0.0, point=False, props=None):
        o = {"id": next_id[0], "name": name, "type": cls, "x": x * T, "y": (H - y - h) * T, "width": w * T,
             "height": h * T, "rotation": 0, "visible": True}
        if point:
            o.update(point=True, y=(H - y) * T, width=0, height=0)
        if props:
            o["properties"] = props
        next_id[0] += 1
        objects.append(o)

    obj("StartPoint", "", 3, FLOOR + 2, point=True, props=[{"name": "tag", "type": "string", "value": "StartPoint"}])
    obj("CameraBounds", "Level/CameraBounds", 0, 0, W, H, props=[
        {"name": "LevelCameraBounds." + k, "type": "float", "value": v}
        for k, v in (("limitLeft", 0), ("limitRight", W), ("limitDown", 0), ("limitUp", H))])
    # Moving platforms where the planks were, each kept moving however far it is, each with a rider on it
    # (taken from the enemies, so their number stays the same). Every other one goes up and down.
    plank_xs = spread(a.planks, 8, W - 4)
    for i, px in enumerate(plank_xs):
        end = (0, 1.5) if i % 2 else (2, 0)
        path = next_id[0]
        objects.append({"id": path, "name": "Trip", "type": "", "x": px * T, "y": (H - FLOOR - 4.75) * T,
                        "width": 0, "height": 0, "rotation": 0, "visible": True,
                        "polyline": [{"x": 0, "y": 0}, {"x": end[0] * T, "y": -end[1] * T}]})
        next_id[0] += 1
        obj("MovingPlatform", "Platforms/MovingPlatform", px, FLOOR + 4.75, point=True, props=[
            {"name": "PlatformControllerNEW.localWaypoints", "type": "object", "value": path},
            {"name": "PlatformControllerNEW.waitTime", "type": "float", "value": 0.5},
            {"name": "SleepsWhenFar.alwaysOn", "type": "bool", "value": True}])
        name, template, props = enemy(i, rides=True)
        obj(name, template, px, FLOOR + 5.05, point=True, props=props)
    for i, x in enumerate(spread(max(a.enemies - len(plank_xs), 0), 10, W - 2)):
        name, template, props = enemy(i)
        lift = FLIER_HEIGHT if template == "Enemies/Flier" else 0
        obj(name, template, x, top_at(int(x)) + 0.05 + lift, point=True, props=props)
    coin_start = W * 0.9 if a.far_coins else 6
    for i, x in enumerate(spread(a.coins, coin_start, W - 1)):
        obj("Coin", "Items/Coin", x, FLOOR + 2.5 + (i % 3), point=True)
    for i, x in enumerate(spread(a.hazards, 15, W - 3)):
        kind = ("Spikes", "Hazards/Spikes", 1, 1) if i % 2 else ("Checkpoint", "Level/Checkpoint", 1, 2)
        obj(kind[0], kind[1], int(x), top_at(int(x)), kind[2], kind[3])
    obj("Finish", "Level/FinishFlag", W - 2, top_at(W - 2), 1, 3)

    out = os.path.abspath(a.out)
    here = os.path.dirname(os.path.abspath(__file__))
    tileset = os.path.join(here, "..", "..", "assets", "tilesets", "ground.tsj")

    data = tiled.level_map(W, H, T, next_id[0], os.path.relpath(tileset, os.path.dirname(out)), [
        tiled.tile_layer(1, "Ground", W, H, ground, {"layer": "Ground"}),
        tiled.object_layer(2, objects),
    ])
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump(data, f)


if __name__ == "__main__":
    main()
