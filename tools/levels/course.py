"""Building blocks of the world's level scripts: a grid of tiles drawn with the ground tileset's tile
names, ground shapes that join up on their own, objects placed from templates, coin lines, and the pieces
every level has (start, camera limits, checkpoints, scrolls, look points, music zone, finish).

Coordinates are in tiles with y counted up from the bottom; an object placed at a point stands on it
(a template's origin is the middle of its bottom edge)."""
import json
import os

import tiled

T = 32
TILE_NAMES = [
    "ground_top_left", "ground_top", "ground_top_right", "ground_top_single", "in_tl", "in_tr", "in_bl", "in_br",
    "ground_left", "ground_fill", "ground_right", "ground_fill_stone", "ground_bottom_left", "ground_bottom",
    "ground_bottom_right", "ground_single", "wall_top", "wall", "wall_cracked", "stickwall_top", "stickwall",
    "stickwall_b", "noslide_top", "noslide", "noslide_b", "slope_up_right", "slope_up_left", "gentle_ur_low",
    "gentle_ur_high", "gentle_ul_high", "gentle_ul_low", "platform_left", "platform_mid", "platform_right",
    "platform_single", "spikes", "spikes_down", "ink_surface", "ink_fill", "grass_tuft", "grass_tufts",
    "flowers_red", "flowers_yellow", "rock_small", "rock_big", "sign", "mushrooms", "bush"]
G = {name: i + 1 for i, name in enumerate(TILE_NAMES)}
AUTOTILED = {G[n] for n in ("ground_top", "ground_fill", "ground_top_left", "ground_top_right")}
SLOPES = {G[n] for n in ("slope_up_right", "slope_up_left", "gentle_ur_low", "gentle_ur_high", "gentle_ul_high",
                         "gentle_ul_low")}
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def prop(name, kind, value):
    return {"name": name, "type": kind, "value": value}


def floats(**fields):
    """Object properties `Component.field` = number, from keywords written Component__field."""
    return [prop(k.replace("__", "."), "float", v) for k, v in fields.items()]


class Course:
    def __init__(self, width, height):
        self.W, self.H = width, height
        self.ground = [0] * (width * height)
        self.platforms = [0] * (width * height)
        self.ink = [0] * (width * height)
        self.decor = [0] * (width * height)
        self.objects = []

    # --- tiles -------------------------------------------------------------------------------------
    def put(self, layer, x, y, name):
        if 0 <= x < self.W and 0 <= y < self.H:
            layer[(self.H - 1 - y) * self.W + x] = G[name]

    def at(self, layer, x, y):
        return layer[(self.H - 1 - y) * self.W + x] if 0 <= x < self.W and 0 <= y < self.H else 0

    def block(self, x0, x1, top, bottom=0):
        """Solid ground over columns x0..x1 from `bottom` up to `top` (walkable at top + 1)."""
        for x in range(x0, x1 + 1):
            for y in range(bottom, top + 1):
                self.put(self.ground, x, y, "ground_fill")

    def ceiling(self, x0, x1, bottom):
        """Cave rock over columns x0..x1 from the top of the map down to `bottom`."""
        self.block(x0, x1, self.H - 1, bottom)

    def water(self, x0, x1, floor, depth):
        """A pool of water over columns x0..x1 standing on `floor` (the surface of the ground under it)."""
        self.point("Water", "World/WaterZone", (x0 + x1 + 1) / 2, floor,
                   floats(WaterZone__width=x1 - x0 + 1, WaterZone__depth=depth))

    def wall(self, x, y0, y1, kind="wall"):
        """A one-tile pillar from y0 to y1 of `kind` (wall, stickwall, noslide), capped with its top."""
        for y in range(y0, y1):
            self.put(self.ground, x, y, kind)
        self.put(self.ground, x, y1, kind + "_top")

    def plank(self, x0, x1, y):
        """A one-way plank over x0..x1 at height y (stood on at y + 1)."""
        if x0 == x1:
            self.put(self.platforms, x0, y, "platform_single")
            return
        self.put(self.platforms, x0, y, "platform_left")
        for x in range(x0 + 1, x1):
            self.put(self.platforms, x, y, "platform_mid")
        self.put(self.platforms, x1, y, "platform_right")

    def ink_pit(self, x0, x1, surface, floor=0):
        """Ink over x0..x1 with its surface at `surface`, on a floor so a sinking body comes to rest."""
        for x in range(x0, x1 + 1):
            self.put(self.ink, x, surface, "ink_surface")
            for y in range(floor + 1, surface):
                self.put(self.ink, x, y, "ink_fill")
            self.put(self.ground, x, floor, "ground_fill")

    def spikes(self, x0, x1, y):
        """Spikes standing on the ground whose surface is y (a row of Hazards/Spikes)."""
        for x in range(x0, x1 + 1):
            self.point("Spikes", "Hazards/Spikes", x + 0.5, y)

    def top_of(self, x):
        return max((y for y in range(self.H) if self.at(self.ground, x, y)), default=-1)

    def decorate(self, items):
        for x, name in items:
            top = self.top_of(x)
            if top >= 0 and not self.at(self.ground, x, top + 1):
                self.put(self.decor, x, top + 1, name)

    def _autotile(self):
        """Chooses each plain ground tile from its neighbours, so edges and tops join up."""
        def filled(x, y):
            if x < 0 or x >= self.W or y < 0:
                return True
            return y < self.H and (self.at(self.ground, x, y) or self.at(self.ink, x, y))
        solid = [(x, y) for y in range(self.H) for x in range(self.W) if self.at(self.ground, x, y) in AUTOTILED]
        for x, y in solid:
            left_open, right_open = not filled(x - 1, y), not filled(x + 1, y)
            if self.at(self.ground, x, y + 1) in SLOPES:
                name = "ground_fill"
            elif not filled(x, y + 1):
                name = "ground_top_single" if left_open and right_open else (
                    "ground_top_left" if left_open else ("ground_top_right" if right_open else "ground_top"))
            elif not filled(x, y - 1):
                name = "ground_bottom_left" if left_open else ("ground_bottom_right" if right_open else "ground_bottom")
            else:
                name = "ground_left" if left_open else ("ground_right" if right_open else "ground_fill")
            self.put(self.ground, x, y, name)

    # --- objects -----------------------------------------------------------------------------------
    def add(self, o):
        o["id"] = len(self.objects) + 1
        o.setdefault("rotation", 0)
        o.setdefault("visible", True)
        self.objects.append(o)
        return o["id"]

    def point(self, name, cls, x, y, props=None):
        o = {"name": name, "type": cls, "x": x * T, "y": (self.H - y) * T, "width": 0, "height": 0, "point": True}
        if props:
            o["properties"] = props
        return self.add(o)

    def rect(self, name, cls, x, y, w, h, props=None):
        """A rectangle whose bottom-left corner is (x, y)."""
        o = {"name": name, "type": cls, "x": x * T, "y": (self.H - y - h) * T, "width": w * T, "height": h * T}
        if props:
            o["properties"] = props
        return self.add(o)

    def polyline(self, name, x, y, points):
        return self.add({"name": name, "type": "", "x": x * T, "y": (self.H - y) * T, "width": 0, "height": 0,
                         "polyline": [{"x": px * T, "y": -py * T} for px, py in points]})

    def mover(self, name, x, y, points, cyclic=False, **fields):
        """A moving platform at (x, y) whose trip is a polyline of `points` relative to it (the first is
        (0, 0)); `fields` are PlatformControllerNEW's (speed=..., waitTime=...)."""
        path = self.polyline(name + "Path", x, y, points)
        props = [prop("PlatformControllerNEW.localWaypoints", "object", path)]
        if cyclic:
            props.append(prop("PlatformControllerNEW.cyclic", "bool", True))
        props += [prop("PlatformControllerNEW." + k, "float", v) for k, v in fields.items()]
        return self.point(name, "Platforms/MovingPlatform", x, y, props)

    def coins(self, points):
        for x, y in points:
            self.point("Coin", "Items/Coin", x, y)

    # --- what every level has ----------------------------------------------------------------------
    def start(self, x, y):
        self.point("StartPoint", "", x, y, [prop("tag", "string", "StartPoint")])

    def camera_bounds(self, left=0, right=None, down=0, up=None):
        right = self.W if right is None else right
        up = self.H if up is None else up
        self.rect("CameraBounds", "Level/CameraBounds", 0, 0, self.W, self.H, floats(
            LevelCameraBounds__limitLeft=left, LevelCameraBounds__limitRight=right,
            LevelCameraBounds__limitDown=down, LevelCameraBounds__limitUp=up))

    def checkpoint(self, x, y):
        self.point("Checkpoint", "Level/Checkpoint", x, y)

    def scroll(self, number, x, y):
        self.point("Scroll" + str(number), "Items/Scroll" + str(number), x, y)

    def look_point(self, name, x, y):
        """Pans the camera ahead (14 units right, 2 up) and back when the player walks through x."""
        self.point(name, "Camera/LookPoint", x, y)

    def music_zone(self, x, y, clip="music_level_b"):
        self.point("MusicZone", "Level/MusicZone", x, y, [prop("ChangeGameMusic.gameMusic", "string", clip)])

    def finish(self, x, y):
        self.point("Finish", "Level/FinishFlag", x, y)

    def write(self, level, tileset="ground", backgrounds=None):
        """Writes assets/LevelMap/Final Level/Level Map `level`.tmj, drawn with assets/tilesets/`tileset`.tsj;
        `backgrounds` names the sprites of its three parallax layers, farthest first (else the forest's)."""
        self._autotile()
        props = {}
        if backgrounds:
            props = dict(zip(("backgroundFar", "backgroundMiddle", "backgroundNear"), backgrounds))
        data = tiled.level_map(self.W, self.H, T, len(self.objects) + 1, "../../tilesets/%s.tsj" % tileset, [
            tiled.tile_layer(1, "Decor", self.W, self.H, self.decor),
            tiled.tile_layer(2, "Ground", self.W, self.H, self.ground, {"layer": "Ground"}),
            tiled.tile_layer(3, "Platforms", self.W, self.H, self.platforms, {"layer": "Platform", "tag": "Through"}),
            tiled.tile_layer(4, "Ink", self.W, self.H, self.ink,
                             {"layer": "Hazard", "tag": "DeadZone", "sortingLayer": "Foreground"}),
            tiled.object_layer(5, self.objects),
        ], props)
        out = os.path.join(ROOT, "assets", "LevelMap", "Final Level", "Level Map %d.tmj" % level)
        with open(out, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(out, ROOT))


def row(x0, x1, y, step=1.5):
    n = int((x1 - x0) / step) + 1
    return [(x0 + i * step, y) for i in range(n)]


def arc(x0, x1, y, height, n):
    return [(x0 + (x1 - x0) * i / (n - 1), y + height * (1 - (2 * i / (n - 1) - 1) ** 2)) for i in range(n)]


def column(x, y0, y1, step=1.5):
    n = int(abs(y1 - y0) / step) + 1
    sign = 1 if y1 >= y0 else -1
    return [(x, y0 + sign * i * step) for i in range(n)]
