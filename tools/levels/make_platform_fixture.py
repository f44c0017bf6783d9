#!/usr/bin/env python3
"""Writes tests/fixtures/levels/platforms.tmj: a short level with one of each moving piece on flat ground
(a moving platform whose path is a polyline, a cart that waits for a rider, a rolling wheel on a path, a
lever-switched lift, a balance pulley with a crate above its right platform, a platform cycle, and a
platform whose path is three point objects), between a start point and the finish flag.

  make_platform_fixture.py [--out FILE.tmj]"""
import argparse, json, os

import tiled

W, H, T = 80, 20, 32
GROUND_TOP, GROUND_FILL = 2, 10  # tile ids in ground.tsj (first gid 1)
FLOOR = 3  # the ground's top edge, in units


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--out", default=os.path.join(root, "tests", "fixtures", "levels", "platforms.tmj"))
    out = os.path.abspath(p.parse_args().out)

    ground = [0] * (W * H)
    for x in range(W):
        for y in range(FLOOR):
            ground[(H - 1 - y) * W + x] = GROUND_TOP if y == FLOOR - 1 else GROUND_FILL

    objects = []

    def add(o):
        o["id"] = len(objects) + 1
        o.setdefault("rotation", 0)
        o.setdefault("visible", True)
        objects.append(o)
        return o["id"]

    def point(name, cls, x, y, props=None):
        o = {"name": name, "type": cls, "x": x * T, "y": (H - y) * T, "width": 0, "height": 0, "point": True}
        if props:
            o["properties"] = props
        return add(o)

    def polyline(name, x, y, points):
        return add({"name": name, "type": "", "x": x * T, "y": (H - y) * T, "width": 0, "height": 0,
                    "polyline": [{"x": px * T, "y": -py * T} for px, py in points]})

    def ref(field, target):
        return {"name": field, "type": "object", "value": target}

    point("StartPoint", "", 2, FLOOR + 1, [{"name": "tag", "type": "string", "value": "StartPoint"}])
    add({"name": "CameraBounds", "type": "Level/CameraBounds", "x": 0, "y": 0, "width": W * T, "height": H * T,
         "properties": [{"name": "LevelCameraBounds." + k, "type": "float", "value": v}
                        for k, v in (("limitLeft", 0), ("limitRight", W), ("limitDown", 0), ("limitUp", H))]})

    # A platform over the ground whose trip is drawn as a polyline starting at the platform.
    path = polyline("PlatformPath", 8, FLOOR + 1.5, [(0, 0), (5, 0), (5, 2)])
    point("MovingPlatform", "Platforms/MovingPlatform", 8, FLOOR + 1.5,
          [ref("PlatformControllerNEW.localWaypoints", path)])
    point("RollingWheel", "Platforms/RollingWheel", 16, FLOOR + 0.5)
    point("Cart", "Platforms/Cart", 22, FLOOR + 0.8)
    point("LeverPlatform", "Platforms/LeverPlatform", 31, FLOOR)
    point("BalancePulley", "Platforms/BalancePulley", 44, FLOOR + 8)
    point("Crate", "Platforms/Crate", 46, FLOOR + 6)
    point("ShowHideCycle", "Platforms/ShowHideCycle", 52, FLOOR + 1.5)
    # A cyclic platform whose points are three point objects, joined in number order.
    corners = [point("Corner" + str(i), "", x, y) for i, (x, y) in enumerate(((68, 6), (72, 6), (70, 9)))]
    point("TrianglePlatform", "Platforms/MovingPlatform", 68, 6,
          [ref("PlatformControllerNEW.localWaypoints." + str(i + 1), c) for i, c in enumerate(corners)] +
          [{"name": "PlatformControllerNEW.cyclic", "type": "bool", "value": True}])
    add({"name": "Finish", "type": "Level/FinishFlag", "x": (W - 3) * T, "y": (H - FLOOR - 3) * T,
         "width": T, "height": 3 * T})

    tileset = os.path.join(root, "assets", "tilesets", "ground.tsj")
    data = tiled.level_map(W, H, T, len(objects) + 1, os.path.relpath(tileset, os.path.dirname(out)), [
        tiled.tile_layer(1, "Ground", W, H, ground, {"layer": "Ground"}),
        tiled.object_layer(2, objects),
    ])
    with open(out, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
