"""A fixture map of one strip of ground: tiles set by world row (y up from the bottom), objects placed in
world units on their bottom middle (or as points), written as a Tiled map under tests/fixtures/levels/."""
import json
import os

import tiled

TILESET = "../../../assets/tilesets/ground.tsj"
GROUND_TOP, GROUND_FILL, WALL_TOP, WALL = 2, 10, 17, 18  # tileset ids + 1
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "fixtures", "levels")


def property_of(name, value):
    if value == "true":
        return {"name": name, "type": "bool", "value": True}
    return {"name": name, "type": "float" if isinstance(value, (int, float)) else "string", "value": value}


class Strip:
    def __init__(self, width, height, tile=32):
        self.W, self.H, self.T = width, height, tile
        self.ground = [0] * (width * height)
        self.objects = []

    def put(self, x, world_y, gid):
        self.ground[(self.H - 1 - world_y) * self.W + x] = gid

    def walled_floor(self, floor, gaps=()):
        """Ground whose top is at `floor` along the whole strip (only its bottom row in the columns of
        `gaps`), and a wall up to the sky at each end."""
        for x in range(self.W):
            if x in gaps:
                self.put(x, 0, GROUND_TOP)
                continue
            for y in range(floor):
                self.put(x, y, GROUND_TOP if y == floor - 1 else GROUND_FILL)
        for x in (0, self.W - 1):
            for y in range(floor, self.H):
                self.put(x, y, WALL)

    def raised_block(self, columns, floor):
        """A block two tiles high standing on the floor over `columns`."""
        for x in columns:
            self.put(x, floor, GROUND_FILL)
            self.put(x, floor + 1, GROUND_TOP)

    def start_and_camera(self, x, floor):
        """The start point at (x, floor) and camera limits around the whole strip."""
        self.obj("StartPoint", "", x, floor, props={"tag": "StartPoint"})
        self.obj("CameraBounds", "Level/CameraBounds", self.W / 2, 0, self.W, self.H,
                 {"LevelCameraBounds.limitLeft": 0, "LevelCameraBounds.limitRight": self.W,
                  "LevelCameraBounds.limitDown": 0, "LevelCameraBounds.limitUp": self.H})

    def px(self, world_x):
        return world_x * self.T

    def py(self, world_y):
        return (self.H - world_y) * self.T

    def obj(self, name, kind, x, y, w=0, h=0, props=None):
        T = self.T
        o = {"id": len(self.objects) + 1, "name": name, "type": kind, "x": self.px(x) - w * T / 2,
             "y": self.py(y) - h * T, "width": w * T, "height": h * T, "rotation": 0, "visible": True}
        if w == 0:
            o["point"] = True
            o["x"] = self.px(x)
        if props:
            o["properties"] = [property_of(k, v) for k, v in props.items()]
        self.objects.append(o)
        return o

    def write(self, file_name):
        level = tiled.level_map(self.W, self.H, self.T, len(self.objects) + 1, TILESET,
                                [tiled.tile_layer(1, "Ground", self.W, self.H, self.ground, {"layer": "Ground"}),
                                 tiled.object_layer(2, self.objects)])
        with open(os.path.join(FIXTURES, file_name), "w") as f:
            json.dump(level, f, indent=1)
            f.write("\n")
