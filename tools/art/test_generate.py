"""Checks of the art generator and of the art it made.  Run: python3 -m unittest discover -s tools/art"""

import json
import os
import random
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate as g  # noqa: E402

PALETTE, _ = g.load_palette(os.path.join(g.SRC_DIR, "palette.txt"))


def parse_text(text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text)
    try:
        return g.parse_source(f.name, PALETTE), f.name
    finally:
        os.unlink(f.name)


def build(text):
    source, _ = parse_text(text)
    if source.kind == "sheet":
        return g.render_items(source, PALETTE), g.sheet_outputs(source, PALETTE)
    if source.kind == "tileset":
        return g.render_items(source, PALETTE), g.tileset_outputs(source, PALETTE)
    return g.render_backdrop(source, PALETTE), None


class PngTest(unittest.TestCase):
    def test_row_filters_match_their_byte_by_byte_definition(self):
        rng = random.Random(7)
        for _ in range(100):
            n = 4 * rng.randint(1, 30)
            row = bytes(rng.randrange(256) for _ in range(n))
            up = bytes(rng.randrange(256) for _ in range(n))
            _, sub, dif, avg = g._filter_candidates(row, up)
            for i in range(n):
                left = row[i - 4] if i >= 4 else 0
                self.assertEqual(sub[i], (row[i] - left) & 255)
                self.assertEqual(dif[i], (row[i] - up[i]) & 255)
                self.assertEqual(avg[i], (row[i] - ((left + up[i]) >> 1)) & 255)

    def test_encoded_image_decodes_to_the_same_pixels(self):
        rng = random.Random(3)
        canvas = g.Canvas(29, 17)
        for y in range(17):
            for x in range(29):
                canvas.put(x, y, (rng.randrange(256), x * 8, y * 15, rng.choice((0, 128, 255))))
        with tempfile.NamedTemporaryFile(suffix=".png", delete=False) as f:
            f.write(g.png_bytes(canvas))
        try:
            self.assertEqual(g.read_png(f.name).pixels, canvas.pixels)
        finally:
            os.unlink(f.name)


class SourceErrorTest(unittest.TestCase):
    CASES = [  # source text, the line and the words the message must carry
        ("size 2 2\n", 1, "starts with"),
        ("sheet t\nsize 2 2\nframe hero\nK#\n..\n", 4, "hero: colour '#'"),
        ("sheet t\nsize 3 2\nframe hero\nKKK\nKK\n", 5, "hero: row is 2 pixels wide"),
        ("sheet t\nsize 2 2\nframe hero\nKKK\n", 4, "hero: a 3x1 grid"),
        ("sheet t\nsize 2 2\nframe hero\n@at -1 0\nKK\n", 5, "does not fit"),
        ("sheet t\nsize 2 2\nanim run 8 loop : hero ghost\nframe hero\nKK\n", 3, "anim run: no frame named 'ghost'"),
        ("sheet t\nsize 2 2\nanim run fast loop : hero\nframe hero\nKK\n", 3, "fps 'fast'"),
        ("sheet t\nsize 2 2\nframe hero\n\nframe hero\n", 5, "frame hero is defined twice"),
        ("sheet t\nsize 2 2\nframe hero\n@copy ghost\n", 4, "hero: @copy names no frame"),
        ("sheet t\nsize 2 2\nframe hero\n@copy hero\n", 3, "refers back to itself"),
        ("sheet t\nsize 2 2\nframe hero\n@spin 3\n", 4, "unknown operation '@spin'"),
        ("tileset t\nsize 2 2\ntile 1 rock kind=decor\n", 3, "tile rock: id 1 is out of order"),
        ("tileset t\nsize 2 2\ntile 0 rock\n", 3, "tile rock: no kind"),
        ("tileset t\nsize 32 32\ntile 0 ramp kind=slope polygon=0,32;40,0;32,32\n", 3, "'40,0' is outside"),
        ("tileset t\nsize 32 32\ntile 0 ramp kind=slope polygon=0,32;32,0\n", 3, "at least 3 points"),
        ("backdrop b\nsize 4 4\ngradient stops=0:W,4:K bandz=3\n", 3, "gradient: unknown field 'bandz'"),
        ("backdrop b\nsize 4 4\nhillband base=x waves=1:2:3 fill=K\n", 3, "hillband: base='x'"),
        ("backdrop b\nsize 4 4\nhillband base=2 waves=1:2 fill=K\n", 3, "waves: '1:2'"),
        ("backdrop b\nsize 4 4\npine x=1 base=3 h=2 fill=K\n", 3, "pine: no w="),
        ("backdrop b\nsize 4 4\ngradient stops=4:W,0:K\n", 3, "must rise"),
        ("tileset t\nsize 2 2\nrecolor # 112233 x\n", 3, "recolor: expected"),
        ("tileset t\nsize 2 2\ntile 0 rock kind=decor\nKK\nKK\n\nlike ground\n", 7, "like: expected"),
        ("backdrop b\nsize 4 4\nspike x=1 base=3 h=2 fill=K\n", 3, "spike: no w="),
        ("backdrop b\nsize 4 4\nmoon x=1 y=1 fill=W glow=u\n", 3, "moon: no r="),
        ("backdrop b\nsize 4 4\nstars count=3 top=0 bottom=4 fill=W sead=2\n", 3, "stars: unknown field 'sead'"),
    ]

    def test_bad_sources_are_refused_with_the_line_and_the_object(self):
        for text, line, words in self.CASES:
            with self.subTest(text=text):
                with self.assertRaises(g.ArtError) as caught:
                    build(text)
                self.assertIn(f":{line}: ", str(caught.exception))
                self.assertIn(words, str(caught.exception))


class OperationTest(unittest.TestCase):
    SHEET = "sheet t\nsize 3 1\ncolumns 4\n"

    def pixels(self, body):
        images, _ = build(self.SHEET + "frame a\nK..\n\n" + body)
        return [images["b"].get(x, 0) for x in range(3)]

    def test_operations_compose_in_order(self):
        k, w, clear = PALETTE["K"], PALETTE["W"], (0, 0, 0, 0)
        self.assertEqual(self.pixels("frame b\n@copy a\n@flipx\n"), [clear, clear, k])
        self.assertEqual(self.pixels("frame b\n@copy a\n@swap K W\n"), [w, clear, clear])
        self.assertEqual(self.pixels("frame b\n@copy a\n@shift 1 0\n"), [clear, k, clear])
        self.assertEqual(self.pixels("frame b\nWW.\n@under a\n"), [w, w, clear])
        self.assertEqual(self.pixels("frame b\nWW.\n@copy a\n"), [k, w, clear])
        self.assertEqual(self.pixels("frame b\n@at 2 0\nW\n"), [clear, clear, w])

    def test_identical_frames_share_one_rectangle(self):
        _, outputs = build(self.SHEET + "frame a\nK..\n\nframe b\n@copy a\n\nframe c\n.K.\n")
        meta = json.loads(outputs[1][1])
        rect = {name: (f["x"], f["y"]) for name, f in meta["frames"].items()}
        self.assertEqual(rect["a"], rect["b"])
        self.assertNotEqual(rect["a"], rect["c"])
        self.assertEqual(g.read_png_bytes(outputs[0][1]).width, 6)


class LikeTest(unittest.TestCase):
    def test_a_tileset_drawn_like_another_has_its_tiles_in_its_own_colours(self):
        base, _ = parse_text("tileset base\nsize 2 1\ntile 0 rock kind=ground\nKL\n")
        cave, _ = parse_text("tileset cave\nlike base\nrecolor L 112233 moss\n")
        g.resolve_like(cave, {"base": base, "cave": cave})
        self.assertEqual([i.name for i in cave.items], ["rock"])
        rock = g.render_items(cave, PALETTE)["rock"]
        self.assertEqual(rock.get(0, 0), PALETTE["K"])
        self.assertEqual(rock.get(1, 0), (0x11, 0x22, 0x33, 255))
        self.assertEqual(g.render_items(base, PALETTE)["rock"].get(1, 0), PALETTE["L"], "the base keeps its own")
        with self.assertRaises(g.ArtError):
            g.resolve_like(cave, {"cave": cave})


class CommittedArtTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.palette, cls.sources = g.load_all()
        cls.by_name = {s.name: s for s in cls.sources}

    def test_assets_on_disk_are_what_the_sources_make(self):
        for path, data in g.build_outputs(self.palette, self.sources):
            with self.subTest(path=os.path.relpath(path, g.ROOT_DIR)):
                self.assertTrue(os.path.exists(path), "missing: run tools/art/generate.py")
                with open(path, "rb") as f:
                    self.assertTrue(f.read() == data, "out of date: run tools/art/generate.py")

    def test_slope_art_follows_its_collision_polygon(self):
        source = self.by_name["ground"]
        images = g.render_items(source, self.palette)
        slopes = [item for item in source.items if "polygon" in item.meta]
        self.assertEqual(len(slopes), 6)
        for item in slopes:
            image, polygon = images[item.name], item.meta["polygon"]
            wrong = []  # pixels clear of the edge whose opacity disagrees with the polygon
            for y in range(32):
                for x in range(32):
                    inside = point_in_polygon(x + 0.5, y + 0.5, polygon)
                    near = any(point_in_polygon(x + 0.5 + dx, y + 0.5 + dy, polygon) != inside
                               for dx in (-2, 0, 2) for dy in (-2, 0, 2))
                    if not near and (image.get(x, y)[3] == 255) != inside:
                        wrong.append((x, y))
            with self.subTest(tile=item.name):
                self.assertEqual(len(wrong), 0, f"pixels disagree, first {wrong[:3]}")

    def test_every_tile_says_how_it_collides(self):
        tsj = json.loads(dict(g.tileset_outputs(self.by_name["ground"], self.palette))[
            os.path.join(g.ASSETS_DIR, "tilesets", "ground.tsj")])
        self.assertEqual(tsj["tilecount"], len(tsj["tiles"]))
        for tile in tsj["tiles"]:
            props = {p["name"]: p["value"] for p in tile["properties"]}
            with self.subTest(tile=props["name"]):
                self.assertEqual("objectgroup" in tile, props["kind"] == "slope")
                self.assertEqual(props.get("collision") == "none", props["kind"] == "decor")

    def test_parallax_layers_tile_without_a_seam(self):
        for name in ("bg_mountains", "bg_trees", "bg_ruins_far_night", "bg_ruins_mid_night", "bg_ruins_near_night"):
            image = g.render_backdrop(self.by_name[name], self.palette)

            def step(a, b):
                return sum(abs(image.get(a, y)[3] - image.get(b, y)[3]) for y in range(image.height))

            worst_inside = max(step(x, x + 1) for x in range(image.width - 1))
            with self.subTest(layer=name):
                self.assertLessEqual(step(image.width - 1, 0), worst_inside)

    def test_hero_stands_on_the_pivot(self):
        source = self.by_name["player"]
        image = g.render_items(source, self.palette)["idle_0"]
        feet = [x for x in range(48) if image.get(x, 47)[3] == 255]
        self.assertLessEqual(min(feet), 24)
        self.assertGreaterEqual(max(feet), 24)


def point_in_polygon(x, y, points):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            inside = not inside
    return inside


if __name__ == "__main__":
    unittest.main()
