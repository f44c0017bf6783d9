#!/usr/bin/env python3
"""Builds Inkblade's pixel art from the text sources in tools/art/src/ into assets/.

    python3 tools/art/generate.py                       write every asset (unchanged files are left alone)
    python3 tools/art/generate.py --check               exit 1 when an asset on disk differs from its source
    python3 tools/art/generate.py --contact-sheet OUT.png [--only NAME ...] [--scale N]
                                                        write every frame and tile, scaled, labelled, to OUT.png

Python 3 standard library only. The output is a pure function of the sources: the same sources give the
same bytes. The source formats are described in assets/art/README.md.
"""

import argparse
import json
import math
import os
import struct
import sys
import zlib

ART_DIR = os.path.dirname(os.path.abspath(__file__))
SRC_DIR = os.path.join(ART_DIR, "src")
ROOT_DIR = os.path.normpath(os.path.join(ART_DIR, "..", ".."))
ASSETS_DIR = os.path.join(ROOT_DIR, "assets")
PIXELS_PER_UNIT = 32
TRANSPARENT = "."


class ArtError(Exception):
    """A problem in a source file; the message names the file, the line and the object."""


def fail(path, line, message):
    shown = os.path.relpath(path, ROOT_DIR) if path.startswith(ROOT_DIR + os.sep) else path
    raise ArtError(f"{shown}:{line}: {message}")


# ----------------------------------------------------------------------------------------------------------
# Images


class Canvas:
    """An RGBA image, 8 bits per channel, row-major, origin top-left."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = bytearray(width * height * 4)

    def get(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.pixels[i:i + 4])

    def put(self, x, y, rgba):
        i = (y * self.width + x) * 4
        self.pixels[i:i + 4] = bytes(rgba)

    def blend(self, x, y, rgba):
        """Paints rgba over the pixel at (x, y) (source-over); pixels outside the canvas are ignored."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return
        sa = rgba[3]
        if sa == 0:
            return
        if sa == 255:
            self.put(x, y, rgba)
            return
        dr, dg, db, da = self.get(x, y)
        keep = da * (255 - sa)  # destination weight, scaled by 255
        out_a255 = sa * 255 + keep
        if out_a255 == 0:
            return

        def mix(s, d):
            return (s * sa * 255 + d * keep + out_a255 // 2) // out_a255

        self.put(x, y, (mix(rgba[0], dr), mix(rgba[1], dg), mix(rgba[2], db), (out_a255 + 127) // 255))

    def paste(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                self.blend(ox + x, oy + y, other.get(x, y))

    def copy(self):
        c = Canvas(self.width, self.height)
        c.pixels[:] = self.pixels
        return c

    def flipped_x(self):
        c = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                c.put(self.width - 1 - x, y, self.get(x, y))
        return c

    def flipped_y(self):
        c = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                c.put(x, self.height - 1 - y, self.get(x, y))
        return c

    def shifted(self, dx, dy):
        c = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                sx, sy = x - dx, y - dy
                if 0 <= sx < self.width and 0 <= sy < self.height:
                    c.put(x, y, self.get(sx, sy))
        return c

    def scaled(self, factor):
        c = Canvas(self.width * factor, self.height * factor)
        for y in range(c.height):
            for x in range(c.width):
                c.put(x, y, self.get(x // factor, y // factor))
        return c


def png_bytes(canvas):
    """Encodes the canvas as an 8-bit RGBA PNG; each row takes the filter (none, sub, up or average) whose
    bytes, read as signed, sum smallest."""
    stride = canvas.width * 4
    raw = bytearray()
    previous = bytes(stride)
    for y in range(canvas.height):
        row = bytes(canvas.pixels[y * stride:(y + 1) * stride])
        best = None
        for kind, filtered in enumerate(_filter_candidates(row, previous)):
            score = sum(filtered.translate(_SIGNED_SIZE))
            if best is None or score < best[0]:
                best = (score, kind, filtered)
        raw.append(best[1])
        raw += best[2]
        previous = row

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


_SIGNED_SIZE = bytes(min(b, 256 - b) for b in range(256))


def _filter_candidates(row, previous):
    """PNG filters 0-3 of one row, computed on whole rows at once: each row is one big integer and the
    byte-wise arithmetic is done with carry-free (SWAR) masks."""
    n = len(row)
    high = int.from_bytes(b"\x80" * n, "big")
    low = high ^ ((1 << (8 * n)) - 1)
    full = (1 << (8 * n)) - 1

    def minus(x, y):
        return (((x | high) - (y & low)) ^ ((x ^ (y ^ full)) & high)) & full

    x = int.from_bytes(row, "big")
    left = int.from_bytes(bytes(4) + row[:-4], "big")
    up = int.from_bytes(previous, "big")
    average = (left & up) + (((left ^ up) & (low << 1 & full)) >> 1)

    def out(v):
        return v.to_bytes(n, "big")

    return [row, out(minus(x, left)), out(minus(x, up)), out(minus(x, average))]


def read_png(path):
    """Reads an 8-bit RGBA PNG file as written by png_bytes."""
    with open(path, "rb") as f:
        return read_png_bytes(f.read(), path)


def read_png_bytes(data, name="image"):
    """Decodes an 8-bit RGBA PNG (all five row filters)."""
    path = name
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ArtError(f"{path}: not a PNG file")
    pos, width, height, idat = 8, 0, 0, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype != 6:
                raise ArtError(f"{path}: only 8-bit RGBA PNGs are read")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    canvas = Canvas(width, height)
    stride = width * 4
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + a) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + b) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 0xFF
        canvas.pixels[y * stride:(y + 1) * stride] = row
        previous = row
    return canvas


# ----------------------------------------------------------------------------------------------------------
# Palette


def parse_hex(text):
    text = text.lower()
    if len(text) not in (6, 8) or any(ch not in "0123456789abcdef" for ch in text):
        return None
    values = [int(text[i:i + 2], 16) for i in range(0, len(text), 2)]
    return tuple(values) if len(values) == 4 else tuple(values) + (255,)


def load_palette(path):
    """Reads 'CHAR RRGGBB[AA] name...' lines; '.' is always fully transparent."""
    palette = {TRANSPARENT: (0, 0, 0, 0)}
    names = {TRANSPARENT: "transparent"}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = line.split()
            if len(parts) < 2 or len(parts[0]) != 1:
                fail(path, number, f"expected 'CHAR RRGGBB[AA] name', got '{line}'")
            char, rgba = parts[0], parse_hex(parts[1])
            if rgba is None:
                fail(path, number, f"colour '{char}': '{parts[1]}' is not RRGGBB or RRGGBBAA")
            if char in palette:
                fail(path, number, f"colour '{char}' is defined twice")
            palette[char] = rgba
            names[char] = " ".join(parts[2:])
    return palette, names


# ----------------------------------------------------------------------------------------------------------
# Sources: sheets (sprite frames) and tilesets share one grammar


class Item:
    """A frame or a tile: a name, its drawing operations and its metadata."""

    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.ops = []  # (line, op, args)
        self.meta = {}


class Source:
    def __init__(self, path, kind, name):
        self.path = path
        self.kind = kind  # "sheet", "tileset" or "backdrop"
        self.name = name
        self.size = None
        self.pivot = None
        self.columns = 8
        self.colors = {}
        self.items = []
        self.anims = []  # (line, name, fps, loop, [frame names])
        self.steps = []  # backdrop drawing steps: (line, op, args)
        self.like = None  # a tileset drawn as the tiles of another ("like NAME"), in its own colours
        self.recolor = {}  # palette character -> the colour it stands for in this source


BACKDROP_OPS = {"gradient", "cloud", "ridge", "pine", "roundtree", "bamboo", "hillband", "ceiling", "spike", "pillar",
                "moon", "stars"}


def parse_source(path, palette):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    source = None
    item = None
    pending = None  # rows of the grid being read: (first line number, x, y, [rows])
    at = (0, 0)

    def flush():
        nonlocal pending, at
        if pending is not None:
            item.ops.append((pending[0], "grid", (pending[1], pending[2], pending[3])))
            pending = None
            at = (0, 0)

    def ints(number, args, count, what):
        if len(args) != count:
            fail(path, number, f"{what}: expected {count} numbers, got '{' '.join(args)}'")
        try:
            return [int(a) for a in args]
        except ValueError:
            fail(path, number, f"{what}: '{' '.join(args)}' are not whole numbers")

    for number, raw in enumerate(lines, 1):
        line = raw.rstrip()
        if item is not None:
            if not line:
                flush()
                item = None
                continue
            if line.lstrip().startswith("#"):
                continue
            if line.startswith("@"):
                flush()
                words = line[1:].split("#")[0].split()
                op, args = words[0], words[1:]
                if op == "at":
                    at = tuple(ints(number, args, 2, f"{item.name}: @at"))
                elif op in ("copy", "under", "flipx", "flipy", "shift", "swap", "disc", "ring"):
                    item.ops.append((number, op, args))
                else:
                    fail(path, number, f"{item.name}: unknown operation '@{op}'")
                continue
            if pending is None:
                pending = (number, at[0], at[1], [])
            pending[3].append((number, line))
            continue

        if not line or line.lstrip().startswith("#"):
            continue
        words = line.split("#")[0].split()
        directive, args = words[0], words[1:]
        if source is None:
            if directive not in ("sheet", "tileset", "backdrop") or len(args) != 1:
                fail(path, number, "a source starts with 'sheet NAME', 'tileset NAME' or 'backdrop NAME'")
            source = Source(path, directive, args[0])
            continue
        if directive == "size":
            source.size = tuple(ints(number, args, 2, "size"))
        elif directive == "pivot":
            source.pivot = tuple(ints(number, args, 2, "pivot"))
        elif directive == "columns":
            (source.columns,) = ints(number, args, 1, "columns")
        elif directive == "color":
            if len(args) < 2 or len(args[0]) != 1 or parse_hex(args[1]) is None:
                fail(path, number, "color: expected 'color CHAR RRGGBB[AA] name'")
            if args[0] in palette or args[0] in source.colors:
                fail(path, number, f"color '{args[0]}' is already defined")
            source.colors[args[0]] = parse_hex(args[1])
        elif directive == "like" and source.kind == "tileset":
            if len(args) != 1 or source.items:
                fail(path, number, "like: expected 'like TILESET' before any tile")
            source.like = (args[0], number)
        elif directive == "recolor":
            if len(args) < 2 or args[0] not in palette or parse_hex(args[1]) is None:
                fail(path, number, "recolor: expected 'recolor CHAR RRGGBB[AA] name' for a palette character")
            source.recolor[args[0]] = parse_hex(args[1])
        elif directive == "anim":
            source.anims.append(parse_anim(path, number, line))
        elif directive == "frame" and source.kind == "sheet":
            item = parse_frame_header(path, number, args, source)
        elif directive == "tile" and source.kind == "tileset":
            item = parse_tile_header(path, number, args, source)
        elif directive in BACKDROP_OPS and source.kind == "backdrop":
            source.steps.append((number, directive, args))
        else:
            fail(path, number, f"unknown directive '{directive}' in a {source.kind} source")
    flush()
    if source is None:
        fail(path, 1, "empty source")
    if source.size is None and not source.like:
        fail(path, 1, f"{source.name}: no 'size W H' line")
    return source


def parse_anim(path, number, line):
    """anim NAME FPS loop|once : frame frame ..."""
    head, sep, tail = line.split("#")[0].partition(":")
    words = head.split()
    if not sep or len(words) != 4 or words[3] not in ("loop", "once"):
        fail(path, number, "anim: expected 'anim NAME FPS loop|once : FRAME ...'")
    try:
        fps = float(words[2])
    except ValueError:
        fail(path, number, f"anim {words[1]}: fps '{words[2]}' is not a number")
    frames = tail.split()
    if not frames:
        fail(path, number, f"anim {words[1]}: no frames")
    return (number, words[1], fps, words[3] == "loop", frames)


def parse_frame_header(path, number, args, source):
    """frame NAME [pivot X Y] [slice LEFT TOP RIGHT BOTTOM]"""
    if not args:
        fail(path, number, "frame: no name")
    item = Item(args[0], number)
    rest = args[1:]
    while rest:
        key = rest[0]
        count = {"pivot": 2, "slice": 4}.get(key)
        if count is None or len(rest) < count + 1:
            fail(path, number, f"frame {item.name}: unknown or incomplete field '{key}'")
        try:
            item.meta[key] = [int(v) for v in rest[1:count + 1]]
        except ValueError:
            fail(path, number, f"frame {item.name}: {key} needs whole numbers")
        rest = rest[count + 1:]
    if any(other.name == item.name for other in source.items):
        fail(path, number, f"frame {item.name} is defined twice")
    source.items.append(item)
    return item


def parse_tile_header(path, number, args, source):
    """tile ID NAME key=value ... (polygon=x,y;x,y;... ; every other key becomes a string property)"""
    if len(args) < 2:
        fail(path, number, "tile: expected 'tile ID NAME key=value ...'")
    try:
        tile_id = int(args[0])
    except ValueError:
        fail(path, number, f"tile {args[0]}: the id is not a whole number")
    if tile_id != len(source.items):
        fail(path, number, f"tile {args[1]}: id {tile_id} is out of order, expected {len(source.items)}")
    item = Item(args[1], number)
    item.meta["id"] = tile_id
    item.meta["properties"] = {}
    for pair in args[2:]:
        key, sep, value = pair.partition("=")
        if not sep or not value:
            fail(path, number, f"tile {item.name}: '{pair}' is not key=value")
        if key == "polygon":
            item.meta["polygon"] = parse_polygon(path, number, item.name, value, source.size)
        else:
            item.meta["properties"][key] = value
    if "kind" not in item.meta["properties"]:
        fail(path, number, f"tile {item.name}: no kind=... property")
    source.items.append(item)
    return item


def parse_polygon(path, number, name, text, size):
    points = []
    for pair in text.split(";"):
        xs, sep, ys = pair.partition(",")
        try:
            x, y = int(xs), int(ys)
        except ValueError:
            fail(path, number, f"tile {name}: polygon point '{pair}' is not X,Y")
        if not sep or not (0 <= x <= size[0] and 0 <= y <= size[1]):
            fail(path, number, f"tile {name}: polygon point '{pair}' is outside the tile")
        points.append((x, y))
    if len(points) < 3:
        fail(path, number, f"tile {name}: a polygon needs at least 3 points")
    return points


# ----------------------------------------------------------------------------------------------------------
# Rendering frames and tiles


def render_items(source, palette):
    """Returns {name: Canvas} for every frame or tile of the source, in source order."""
    colors = dict(palette)
    colors.update(source.colors)
    colors.update(source.recolor)
    width, height = source.size
    done = {}
    busy = set()
    by_name = {item.name: item for item in source.items}

    def color(number, item, char):
        if char not in colors:
            fail(source.path, number, f"{item.name}: colour '{char}' is not in the palette")
        return colors[char]

    def render(item):
        if item.name in done:
            return done[item.name]
        if item.name in busy:
            fail(source.path, item.line, f"{item.name}: @copy refers back to itself")
        busy.add(item.name)
        canvas = Canvas(width, height)
        for number, op, args in item.ops:
            canvas = apply_op(source, item, canvas, number, op, args, by_name, render, color)
        busy.discard(item.name)
        done[item.name] = canvas
        return canvas

    for item in source.items:
        render(item)
    return {item.name: done[item.name] for item in source.items}


def apply_op(source, item, canvas, number, op, args, by_name, render, color):
    path = source.path

    def numbers(count):
        if len(args) < count:
            fail(path, number, f"{item.name}: @{op} needs {count} numbers")
        try:
            return [int(a) for a in args[:count]]
        except ValueError:
            fail(path, number, f"{item.name}: @{op} needs whole numbers")

    if op == "grid":
        x0, y0, rows = args
        row_width = len(rows[0][1])
        for row_number, row in rows:
            if len(row) != row_width:
                fail(path, row_number, f"{item.name}: row is {len(row)} pixels wide, the rows above are "
                                       f"{row_width}")
        if x0 < 0 or y0 < 0 or x0 + row_width > canvas.width or y0 + len(rows) > canvas.height:
            fail(path, rows[0][0], f"{item.name}: a {row_width}x{len(rows)} grid at {x0},{y0} does not fit "
                                   f"in {canvas.width}x{canvas.height}")
        for dy, (row_number, row) in enumerate(rows):
            for dx, char in enumerate(row):
                canvas.blend(x0 + dx, y0 + dy, color(row_number, item, char))
        return canvas
    if op in ("copy", "under"):
        if len(args) != 1 or args[0] not in by_name:
            fail(path, number, f"{item.name}: @{op} names no frame of this sheet ('{' '.join(args)}')")
        other = render(by_name[args[0]])
        if op == "copy":
            canvas.paste(other, 0, 0)
            return canvas
        below = other.copy()
        below.paste(canvas, 0, 0)
        return below
    if op == "flipx":
        return canvas.flipped_x()
    if op == "flipy":
        return canvas.flipped_y()
    if op == "shift":
        dx, dy = numbers(2)
        return canvas.shifted(dx, dy)
    if op == "swap":
        if len(args) != 2:
            fail(path, number, f"{item.name}: @swap needs two colours")
        old, new = color(number, item, args[0]), color(number, item, args[1])
        for y in range(canvas.height):
            for x in range(canvas.width):
                if canvas.get(x, y) == old:
                    canvas.put(x, y, new)
        return canvas
    if op in ("disc", "ring"):
        count = 3 if op == "disc" else 4
        values = numbers(count)
        if len(args) != count + 1:
            fail(path, number, f"{item.name}: @{op} ends with one colour")
        rgba = color(number, item, args[count])
        cx2, cy2, r2 = values[0] * 2, values[1] * 2, values[2] * 2
        inner2 = (values[2] - values[3]) * 2 if op == "ring" else -1
        for y in range(canvas.height):
            for x in range(canvas.width):
                d = (2 * x + 1 - cx2) ** 2 + (2 * y + 1 - cy2) ** 2
                if d <= r2 * r2 and (inner2 < 0 or d > inner2 * inner2):
                    canvas.blend(x, y, rgba)
        return canvas
    fail(path, number, f"{item.name}: unknown operation '@{op}'")


# ----------------------------------------------------------------------------------------------------------
# Backdrops: parallax layers drawn from a short recipe


def hash01(*values):
    """A repeatable pseudo-random number in [0, 1) from whole numbers."""
    h = 2166136261
    for v in values:
        h = ((h ^ (v & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return h / 4294967296.0


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def render_backdrop(source, palette):
    width, height = source.size
    canvas = Canvas(width, height)
    colors = dict(palette)
    colors.update(source.colors)
    for number, op, args in source.steps:
        fields = parse_step_args(source.path, number, op, args, colors)
        BACKDROP_DRAW[op](canvas, fields)
        unknown = sorted(set(fields) - fields.used)
        if unknown:
            fail(source.path, number, f"{op}: unknown field '{unknown[0]}'")
    return canvas


def parse_step_args(path, number, op, args, colors):
    """Steps take key=value fields; a colour is a palette char or RRGGBB[AA]; lists are comma-separated."""
    fields = {}
    for pair in args:
        key, sep, value = pair.partition("=")
        if not sep:
            fail(path, number, f"{op}: '{pair}' is not key=value")
        fields[key] = value

    class Fields(dict):
        cache = None

        def num(self, key, default=None):
            self.used.add(key)
            if key not in self:
                if default is None:
                    fail(path, number, f"{op}: no {key}=... field")
                return default
            try:
                return float(self[key])
            except ValueError:
                fail(path, number, f"{op}: {key}='{self[key]}' is not a number")

        def color(self, key):
            self.used.add(key)
            if key not in self:
                fail(path, number, f"{op}: no {key}=... field")
            return self.color_of(key, self[key])

        def text(self, key):
            self.used.add(key)
            if key not in self:
                fail(path, number, f"{op}: no {key}=... field")
            return self[key]

        def fail(self, message):
            fail(path, number, f"{op}: {message}")

        def number_of(self, key, text):
            try:
                return float(text)
            except ValueError:
                fail(path, number, f"{op}: {key}: '{text}' is not a number")

        def waves(self):
            """FREQ:AMP:PHASE,... ; parsed once per step"""
            if "_waves" not in self.cache:
                result = []
                for wave in self.text("waves").split(","):
                    parts = wave.split(":")
                    if len(parts) != 3:
                        fail(path, number, f"{op}: waves: '{wave}' is not FREQ:AMP:PHASE")
                    result.append(tuple(self.number_of("waves", v) for v in parts))
                self.cache["_waves"] = result
            return self.cache["_waves"]

        def color_of(self, key, value):
            rgba = colors.get(value) if len(value) == 1 else parse_hex(value)
            if rgba is None:
                fail(path, number, f"{op}: {key}: '{value}' is neither a palette colour nor RRGGBB[AA]")
            return rgba

    result = Fields(fields)
    result.cache = {}
    result.used = set()
    return result


def lerp_color(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def with_alpha(rgba, alpha):
    return (rgba[0], rgba[1], rgba[2], max(0, min(255, int(round(alpha)))))


def draw_gradient(canvas, f):
    """gradient stops=Y:COLOUR,Y:COLOUR,... bands=N  (vertical, banded with an ordered dither)"""
    stops = []
    for stop in f.text("stops").split(","):
        y, _, value = stop.partition(":")
        stops.append((f.number_of("stops", y), f.color_of("stops", value)))
    if any(b[0] <= a[0] for a, b in zip(stops, stops[1:])):
        f.fail("stops: the Y values must rise")
    bands = int(f.num("bands", 0))
    for y in range(canvas.height):
        for x in range(canvas.width):
            yy = float(y)
            if bands > 0:
                step = canvas.height / bands
                threshold = (BAYER4[y % 4][x % 4] + 0.5) / 16.0
                yy = (math.floor(y / step + threshold)) * step
            canvas.blend(x, y, gradient_at(stops, yy))


def gradient_at(stops, y):
    if y <= stops[0][0]:
        return stops[0][1]
    for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
        if y <= y1:
            return lerp_color(c0, c1, (y - y0) / (y1 - y0))
    return stops[-1][1]


def draw_cloud(canvas, f):
    """cloud x= y= w= h= seed= light= shade= [alpha=]  (puffs on a flat base, lit from above; wraps in x)"""
    cx, cy, w, h = f.num("x"), f.num("y"), f.num("w"), f.num("h")
    seed = int(f.num("seed", 1))
    light, shade = f.color("light"), f.color("shade")
    alpha = f.num("alpha", 255)
    count = max(3, int(w / (h * 0.6)))
    puffs = []
    for i in range(count):
        t = (i + 0.5) / count
        r = h * (0.45 + 0.55 * math.sin(math.pi * t)) * (0.75 + 0.4 * hash01(seed, i))
        px = cx - w / 2 + w * t + (hash01(seed, i, 7) - 0.5) * w / count
        puffs.append((px, cy - r * 0.55, r * 0.9))
    base = cy + h * 0.1
    for y in range(max(0, int(cy - 2 * h)), min(canvas.height, int(base) + 2)):
        for xi in range(int(cx - w), int(cx + w) + 1):
            inside, top_light = 0.0, 0.0
            for px, py, r in puffs:
                d = math.hypot(xi + 0.5 - px, (y + 0.5 - py) * 1.15)
                if d < r:
                    inside = max(inside, 1.0 - d / r)
                    top_light = max(top_light, (py - (y + 0.5)) / r)
            if inside <= 0 or y + 0.5 > base:
                continue
            rim = inside < 0.12
            shaded = (y + 0.5) > base - h * 0.35 + top_light * h * 0.1
            rgba = shade if shaded else light
            a = alpha * (0.55 if rim else 1.0)
            canvas.blend(xi % canvas.width, y, with_alpha(rgba, a * rgba[3] / 255))


def ridge_height(f, x, width):
    """The ridge line at x: base minus a sum of waves 'freq:amp:phase' (whole freqs tile across width)."""
    y = f.num("base")
    for freq, amp, phase in f.waves():
        y -= amp * math.sin(2 * math.pi * freq * x / width + phase)
    return y


def draw_ridge(canvas, f):
    """ridge base= waves=F:A:P,... fill= edge= top_alpha= bottom_alpha= [streaks=]  (ink-wash hill band)"""
    fill, edge = f.color("fill"), f.color("edge")
    top_a, bottom_a = f.num("top_alpha"), f.num("bottom_alpha")
    streaks = f.num("streaks", 0)
    seed = int(f.num("seed", 3))
    for x in range(canvas.width):
        top = ridge_height(f, x, canvas.width)
        wobble = hash01(seed, x // 3) * 1.5
        for y in range(max(0, int(math.ceil(top))), canvas.height):
            depth = (y - top) / max(1.0, canvas.height - top)
            a = top_a + (bottom_a - top_a) * min(1.0, depth * 1.6)
            if y - top < 2 + wobble:
                canvas.blend(x, y, with_alpha(edge, top_a))
                continue
            if streaks and hash01(seed, x, y // 6) < streaks:
                a *= 0.8
            canvas.blend(x, y, with_alpha(fill, a))


def draw_pine(canvas, f):
    """pine x= base= h= w= fill= [edge=]  (layered conifer silhouette; wraps in x)"""
    x0, base, h, w = f.num("x"), f.num("base"), f.num("h"), f.num("w")
    fill = f.color("fill")
    tiers = 4
    trunk = max(2.0, w * 0.12)
    for y in range(int(base - h), int(base) + 1):
        rel = (base - y) / h  # 0 at the foot, 1 at the tip
        half = 0.0
        if rel > 0.12:
            tier_pos = ((1.0 - rel) * tiers) % 1.0
            tier = int((1.0 - rel) * tiers)
            half = w / 2 * (0.35 + 0.65 * (tier + tier_pos) / tiers) * (0.55 + 0.45 * tier_pos)
        half = max(half, trunk / 2)
        for xi in range(int(math.floor(x0 - half)), int(math.ceil(x0 + half))):
            canvas.blend(xi % canvas.width, y, fill)


def draw_roundtree(canvas, f):
    """roundtree x= base= h= r= fill=  (trunk and a lumpy round crown; wraps in x)"""
    x0, base, h, r = f.num("x"), f.num("base"), f.num("h"), f.num("r")
    fill = f.color("fill")
    seed = int(f.num("seed", 5))
    cy = base - h + r
    lumps = [(x0 + r * 0.55 * math.cos(a), cy + r * 0.45 * math.sin(a), r * (0.55 + 0.15 * hash01(seed, i)))
             for i, a in enumerate([0.3, 1.6, 2.8, 4.0, 5.2])]
    lumps.append((x0, cy, r * 0.75))
    for y in range(int(base - h - r), int(base) + 1):
        for xi in range(int(x0 - 2 * r), int(x0 + 2 * r) + 1):
            inside = abs(xi + 0.5 - x0) < max(2.0, r * 0.14) and y > cy
            for lx, ly, lr in lumps:
                if math.hypot(xi + 0.5 - lx, y + 0.5 - ly) < lr:
                    inside = True
            if inside:
                canvas.blend(xi % canvas.width, y, fill)


def draw_bamboo(canvas, f):
    """bamboo x= base= h= fill=  (a slightly leaning stalk with joints and a few leaves; wraps in x)"""
    x0, base, h = f.num("x"), f.num("base"), f.num("h")
    fill = f.color("fill")
    lean = f.num("lean", 0.04)
    for y in range(int(base - h), int(base) + 1):
        cx = x0 + (base - y) * lean
        joint = int(base - y) % 22 == 0
        half = 2.5 if joint else 1.8
        for xi in range(int(math.floor(cx - half)), int(math.ceil(cx + half))):
            canvas.blend(xi % canvas.width, y, fill)
        if int(base - y) % 22 == 11 and (base - y) > h * 0.4:
            side = 1 if int(base - y) % 44 == 11 else -1
            for k in range(10):
                canvas.blend(int(cx + side * (2 + k)) % canvas.width, int(y + k * 0.35), fill)
                canvas.blend(int(cx + side * (2 + k)) % canvas.width, int(y + k * 0.35) + 1, fill)


def draw_hillband(canvas, f):
    """hillband base= waves=F:A:P,... fill=  (solid ground under a wavy line, to the bottom)"""
    fill = f.color("fill")
    for x in range(canvas.width):
        top = ridge_height(f, x, canvas.width)
        for y in range(max(0, int(math.ceil(top))), canvas.height):
            canvas.blend(x, y, fill)


def draw_ceiling(canvas, f):
    """ceiling base= waves=F:A:P,... fill=  (solid rock from the top down to a wavy line)"""
    fill = f.color("fill")
    for x in range(canvas.width):
        bottom = ridge_height(f, x, canvas.width)
        for y in range(0, min(canvas.height, int(math.floor(bottom)) + 1)):
            canvas.blend(x, y, fill)


def draw_spike(canvas, f):
    """spike x= base= h= w= fill= [down=1]  (a stalagmite rising from base, or with down=1 a stalactite
    hanging from it; its sides bulge a little; wraps in x)"""
    x0, base, h, w = f.num("x"), f.num("base"), f.num("h"), f.num("w")
    fill = f.color("fill")
    down = f.num("down", 0) == 1
    for step in range(int(h) + 1):
        rel = step / h  # 0 at the root, 1 at the tip
        half = w / 2 * (1 - rel) ** 0.8
        y = int(base + step) if down else int(base - step)
        if 0 <= y < canvas.height:
            for xi in range(int(math.floor(x0 - half)), int(math.ceil(x0 + half))):
                canvas.blend(xi % canvas.width, y, fill)


def draw_pillar(canvas, f):
    """pillar x= base= h= w= fill=  (a ruined column standing on base: a shaft w wide and h tall under a
    capital half as wide again; wraps in x)"""
    x0, base, h, w = f.num("x"), f.num("base"), f.num("h"), f.num("w")
    fill = f.color("fill")
    cap = max(2, int(w / 4))
    for y in range(int(base - h), int(base) + 1):
        half = w * 0.75 if y < base - h + cap else w / 2
        if 0 <= y < canvas.height:
            for xi in range(int(math.floor(x0 - half)), int(math.ceil(x0 + half))):
                canvas.blend(xi % canvas.width, y, fill)


def draw_moon(canvas, f):
    """moon x= y= r= fill= glow= [shade=]  (a round moon in a soft halo twice its size; with shade, a few
    darker seas on its face; wraps in x)"""
    cx, cy, r = f.num("x"), f.num("y"), f.num("r")
    fill, glow = f.color("fill"), f.color("glow")
    shade = f.color("shade") if "shade" in f else None
    seas = [(-0.35, -0.2, 0.28), (0.25, 0.3, 0.22), (0.3, -0.35, 0.15)]
    for y in range(max(0, int(cy - 2 * r)), min(canvas.height, int(cy + 2 * r) + 1)):
        for xi in range(int(cx - 2 * r), int(cx + 2 * r) + 1):
            d = math.hypot(xi + 0.5 - cx, y + 0.5 - cy)
            if d < r:
                rgba = fill
                if shade and any(math.hypot(xi + 0.5 - cx - sx * r, y + 0.5 - cy - sy * r) < sr * r
                                 for sx, sy, sr in seas):
                    rgba = shade
                canvas.blend(xi % canvas.width, y, rgba)
            elif d < 2 * r:
                fade = 1 - (d - r) / r
                canvas.blend(xi % canvas.width, y, with_alpha(glow, glow[3] * fade * fade))


def draw_stars(canvas, f):
    """stars count= top= bottom= seed= fill=  (single bright pixels scattered over a band, a few with a
    dimmer cross round them)"""
    count, top, bottom = int(f.num("count")), f.num("top"), f.num("bottom")
    seed = int(f.num("seed", 9))
    fill = f.color("fill")
    for i in range(count):
        x = int(hash01(seed, i, 1) * canvas.width)
        y = int(top + hash01(seed, i, 2) * (bottom - top))
        bright = 0.5 + 0.5 * hash01(seed, i, 3)
        canvas.blend(x, y, with_alpha(fill, fill[3] * bright))
        if hash01(seed, i, 4) < 0.15:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 0 <= y + dy < canvas.height:
                    canvas.blend((x + dx) % canvas.width, y + dy, with_alpha(fill, fill[3] * bright * 0.4))


BACKDROP_DRAW = {
    "moon": draw_moon,
    "stars": draw_stars,
    "pillar": draw_pillar,
    "ceiling": draw_ceiling,
    "spike": draw_spike,
    "gradient": draw_gradient,
    "cloud": draw_cloud,
    "ridge": draw_ridge,
    "pine": draw_pine,
    "roundtree": draw_roundtree,
    "bamboo": draw_bamboo,
    "hillband": draw_hillband,
}


# ----------------------------------------------------------------------------------------------------------
# Outputs


def sheet_outputs(source, palette):
    """A packed sheet PNG plus its JSON: identical frames share one rectangle."""
    images = render_items(source, palette)
    check_anims(source, images)
    width, height = source.size
    pivot = source.pivot or (width // 2, height)
    unique = []  # (pixels, canvas)
    rects = {}
    for item in source.items:
        canvas = images[item.name]
        key = bytes(canvas.pixels)
        index = next((i for i, (pixels, _) in enumerate(unique) if pixels == key), None)
        if index is None:
            index = len(unique)
            unique.append((key, canvas))
        rects[item.name] = index
    columns = max(1, min(source.columns, len(unique)))
    rows = (len(unique) + columns - 1) // columns
    sheet = Canvas(columns * width, rows * height)
    for index, (_, canvas) in enumerate(unique):
        sheet.paste(canvas, (index % columns) * width, (index // columns) * height)
    frames = {}
    for item in source.items:
        index = rects[item.name]
        px, py = item.meta.get("pivot", pivot)
        frame = {"x": (index % columns) * width, "y": (index // columns) * height, "w": width, "h": height,
                 "pivotX": px, "pivotY": py}
        if "slice" in item.meta:
            left, top, right, bottom = item.meta["slice"]
            frame["slice"] = {"left": left, "top": top, "right": right, "bottom": bottom}
        frames[item.name] = frame
    animations = {name: {"frames": names, "fps": fps if fps != int(fps) else int(fps), "loop": loop}
                  for _, name, fps, loop, names in source.anims}
    meta = {"image": source.name + ".png", "pixelsPerUnit": PIXELS_PER_UNIT, "frames": frames,
            "animations": animations}
    folder = os.path.join(ASSETS_DIR, "sprites")
    return [(os.path.join(folder, source.name + ".png"), png_bytes(sheet)),
            (os.path.join(folder, source.name + ".json"), json_bytes(meta))]


def check_anims(source, images):
    seen = set()
    for number, name, fps, _, names in source.anims:
        if name in seen:
            fail(source.path, number, f"anim {name} is defined twice")
        seen.add(name)
        if fps <= 0:
            fail(source.path, number, f"anim {name}: fps must be above 0")
        for frame in names:
            if frame not in images:
                fail(source.path, number, f"anim {name}: no frame named '{frame}'")


def tileset_outputs(source, palette):
    """The tileset PNG plus its Tiled JSON tileset (.tsj)."""
    images = render_items(source, palette)
    width, height = source.size
    columns = source.columns
    rows = (len(source.items) + columns - 1) // columns
    sheet = Canvas(columns * width, rows * height)
    tiles = []
    for item in source.items:
        tile_id = item.meta["id"]
        sheet.paste(images[item.name], (tile_id % columns) * width, (tile_id // columns) * height)
        props = dict(item.meta["properties"])
        props["name"] = item.name
        tile = {"id": tile_id,
                "properties": [{"name": k, "type": "string", "value": props[k]} for k in sorted(props)]}
        if "polygon" in item.meta:
            tile["objectgroup"] = {
                "type": "objectgroup", "draworder": "index", "name": "",
                "objects": [{"id": 1, "x": 0, "y": 0, "width": 0, "height": 0, "rotation": 0, "visible": True,
                             "name": "", "type": "",
                             "polygon": [{"x": x, "y": y} for x, y in item.meta["polygon"]]}],
                "opacity": 1, "visible": True, "x": 0, "y": 0}
        tiles.append(tile)
    tsj = {"type": "tileset", "version": "1.10", "tiledversion": "1.10.2", "name": source.name,
           "tilewidth": width, "tileheight": height, "tilecount": len(source.items), "columns": columns,
           "image": source.name + ".png", "imagewidth": sheet.width, "imageheight": sheet.height,
           "margin": 0, "spacing": 0, "tiles": tiles}
    folder = os.path.join(ASSETS_DIR, "tilesets")
    return [(os.path.join(folder, source.name + ".png"), png_bytes(sheet)),
            (os.path.join(folder, source.name + ".tsj"), json_bytes(tsj, expand=3))]


def backdrop_outputs(source, palette):
    canvas = render_backdrop(source, palette)
    width, height = source.size
    px, py = source.pivot or (width // 2, height)
    meta = {"image": source.name + ".png", "pixelsPerUnit": PIXELS_PER_UNIT,
            "frames": {source.name: {"x": 0, "y": 0, "w": width, "h": height, "pivotX": px, "pivotY": py}},
            "animations": {}}
    folder = os.path.join(ASSETS_DIR, "sprites")
    return [(os.path.join(folder, source.name + ".png"), png_bytes(canvas)),
            (os.path.join(folder, source.name + ".json"), json_bytes(meta))]


def json_bytes(value, expand=2):
    """JSON with containers nested deeper than 'expand' written on one line (one frame or tile per line)."""

    def write(v, depth, indent):
        if depth >= expand or not isinstance(v, (dict, list)) or not v:
            return json.dumps(v, separators=(", ", ": "))
        pad = "  " * (indent + 1)
        if isinstance(v, dict):
            items = [f"{pad}{json.dumps(k)}: {write(x, depth + 1, indent + 1)}" for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
        items = [pad + write(x, depth + 1, indent + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + "  " * indent + "]"

    return (write(value, 0, 0) + "\n").encode("utf-8")


def source_paths():
    paths = []
    for folder, _, files in sorted(os.walk(SRC_DIR)):
        for name in sorted(files):
            if name.endswith(".txt") and name != "palette.txt":
                paths.append(os.path.join(folder, name))
    return sorted(paths)


def load_all():
    palette, _ = load_palette(os.path.join(SRC_DIR, "palette.txt"))
    sources = [parse_source(path, palette) for path in source_paths()]
    names = {}
    for source in sources:
        if source.name in names:
            fail(source.path, 1, f"'{source.name}' is also made by {os.path.basename(names[source.name])}")
        names[source.name] = source.path
    for source in sources:
        if source.like:
            resolve_like(source, {s.name: s for s in sources})
    return palette, sources


def resolve_like(source, by_name):
    """Gives a "like NAME" tileset the tiles, size and colours of tileset NAME (its own recolours win)."""
    name, number = source.like
    base = by_name.get(name)
    if base is None or base.kind != "tileset" or base.like:
        fail(source.path, number, f"like: '{name}' is not a tileset drawn tile by tile")
    if source.items:
        fail(source.path, number, "like: a tileset drawn like another has no tiles of its own")
    source.size, source.columns, source.items = base.size, base.columns, base.items
    source.colors = {**base.colors, **source.colors}


def build_outputs(palette, sources):
    makers = {"sheet": sheet_outputs, "tileset": tileset_outputs, "backdrop": backdrop_outputs}
    outputs = []
    for source in sources:
        outputs += makers[source.kind](source, palette)
    return outputs


# ----------------------------------------------------------------------------------------------------------
# Contact sheet: every frame and tile, scaled, labelled, on a checkerboard

FONT = {  # 3x5 glyphs, five rows of three, '#' = ink
    "a": ".#. #.# ### #.# #.#", "b": "##. #.# ##. #.# ##.", "c": ".## #.. #.. #.. .##", "d": "##. #.# #.# #.# ##.",
    "e": "### #.. ### #.. ###", "f": "### #.. ### #.. #..", "g": ".## #.. #.# #.# .##", "h": "#.# #.# ### #.# #.#",
    "i": "### .#. .#. .#. ###", "j": "..# ..# ..# #.# .#.", "k": "#.# #.# ##. #.# #.#", "l": "#.. #.. #.. #.. ###",
    "m": "#.# ### ### #.# #.#", "n": "##. #.# #.# #.# #.#", "o": ".#. #.# #.# #.# .#.", "p": "##. #.# ##. #.. #..",
    "q": ".#. #.# #.# ##. .##", "r": "##. #.# ##. #.# #.#", "s": ".## #.. .#. ..# ##.", "t": "### .#. .#. .#. .#.",
    "u": "#.# #.# #.# #.# ###", "v": "#.# #.# #.# #.# .#.", "w": "#.# #.# ### ### #.#", "x": "#.# #.# .#. #.# #.#",
    "y": "#.# #.# .#. .#. .#.", "z": "### ..# .#. #.. ###", "0": "### #.# #.# #.# ###", "1": ".#. ##. .#. .#. ###",
    "2": "##. ..# .#. #.. ###", "3": "##. ..# .#. ..# ##.", "4": "#.# #.# ### ..# ..#", "5": "### #.. ##. ..# ##.",
    "6": ".## #.. ### #.# ###", "7": "### ..# .#. .#. .#.", "8": "### #.# ### #.# ###", "9": "### #.# ### ..# ##.",
    "_": "... ... ... ... ###", "-": "... ... ### ... ...", ".": "... ... ... ... .#.", " ": "... ... ... ... ...",
}


def draw_text(canvas, x, y, text, rgba):
    for ch in text.lower():
        glyph = FONT.get(ch, FONT[" "]).replace(" ", "")
        for i, cell in enumerate(glyph):
            if cell == "#":
                canvas.blend(x + i % 3, y + i // 3, rgba)
        x += 4


def contact_sheet(palette, sources, only, scale, max_width=1800):
    cells = []  # (section, label, canvas)
    for source in sources:
        if only and source.name not in only:
            continue
        if source.kind == "backdrop":
            cells.append((source.name, source.name, render_backdrop(source, palette)))
            continue
        images = render_items(source, palette)
        for item in source.items:
            label = f"{item.meta['id']} {item.name}" if source.kind == "tileset" else item.name
            cells.append((source.name, label, images[item.name]))
    if not cells:
        raise ArtError("contact sheet: nothing matches --only " + " ".join(only))
    pad, label_h = 6, 9
    placed, x, y, row_h, section = [], pad, pad, 0, None
    for name, label, image in cells:
        cell_scale = scale if image.width * scale <= max_width - 2 * pad else 1
        w, h = image.width * cell_scale, image.height * cell_scale
        cell_w = max(w, len(label) * 4)
        if name != section or x + cell_w + pad > max_width:
            x, y, row_h = pad, y + row_h, 0
            if name != section:
                placed.append(("title", name, x, y))
                y += label_h + 2
                section = name
        placed.append(("image", (label, image, cell_scale), x, y))
        x += cell_w + pad
        row_h = max(row_h, h + label_h + pad)
    total_h = y + row_h + pad
    out = Canvas(max_width, total_h)
    for yy in range(total_h):
        for xx in range(max_width):
            out.put(xx, yy, (60, 60, 72, 255))
    for kind, value, x, y in placed:
        if kind == "title":
            draw_text(out, x, y, value, (255, 230, 120, 255))
            continue
        label, image, cell_scale = value
        w, h = image.width * cell_scale, image.height * cell_scale
        for yy in range(h):
            for xx in range(w):
                dark = ((xx // 8) + (yy // 8)) % 2
                out.put(x + xx, y + yy, (150, 150, 160, 255) if dark else (190, 190, 200, 255))
        out.paste(image.scaled(cell_scale) if cell_scale > 1 else image, x, y)
        draw_text(out, x, y + h + 2, label, (235, 235, 245, 255))
    return out


# ----------------------------------------------------------------------------------------------------------


def main(argv):
    parser = argparse.ArgumentParser(description="Builds Inkblade's pixel art from tools/art/src into assets/.")
    parser.add_argument("--check", action="store_true", help="report assets that differ from their sources")
    parser.add_argument("--contact-sheet", metavar="OUT.png", help="write a labelled overview image")
    parser.add_argument("--only", nargs="+", default=[], metavar="NAME", help="contact sheet: these sources")
    parser.add_argument("--scale", type=int, default=4, help="contact sheet: pixel scale (default 4)")
    args = parser.parse_args(argv)
    try:
        palette, sources = load_all()
        if args.contact_sheet:
            with open(args.contact_sheet, "wb") as f:
                f.write(png_bytes(contact_sheet(palette, sources, args.only, max(1, args.scale))))
            return 0
        outputs = build_outputs(palette, sources)
    except ArtError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    except (OSError, UnicodeDecodeError) as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    stale = []
    for path, data in outputs:
        current = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                current = f.read()
        if current == data:
            continue
        stale.append(os.path.relpath(path, ROOT_DIR))
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if args.check:
        for path in stale:
            print(f"out of date: {path}", file=sys.stderr)
        return 1 if stale else 0
    print(f"{len(outputs)} files, {len(stale)} rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
