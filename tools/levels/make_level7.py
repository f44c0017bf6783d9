#!/usr/bin/env python3
"""Writes the first draft of level 7 (the ruins: the dash, lasers and flame jets) as a Tiled map.
Designers edit the .tmj in Tiled from then on; run this only to start over.

A sign shows the dash button before a beam rising from the floor (dash through it: nothing touches a
dashing player); beams bent by mirrors into gates; flame jets to jump or dash through; then the test,
flame jets under beams bent over them, crossed only by dashing through the flames; then beams and
flames in a row, a dash each."""
import course
from course import arc, row

c = course.Course(860, 20)
FLOOR = 3


def beam_up(x):
    """A beam standing up from the floor at x (stopped only by the sky)."""
    c.point("Laser", "Hazards/LaserReflect", x, FLOOR)


def gate(x0, x1, height):
    """A beam up from the floor at x0, bent right at `height` by one mirror and down at x1 by another."""
    c.point("Laser", "Hazards/LaserReflect", x0, FLOOR)
    c.point("MirrorUp", "Hazards/MirrorSlash", x0, FLOOR + height)
    c.point("MirrorDown", "Hazards/MirrorBackslash", x1, FLOOR + height)


def flames(xs):
    for x in xs:
        c.point("FlameJet", "Hazards/FlameJet", x, FLOOR)


c.start(3, FLOOR)
c.camera_bounds(up=20)
c.block(0, 859, FLOOR - 1)
# 1. The sign shows the dash; a beam rises from the floor: dash through it.
c.point("DashSign", "Dialogue/InformationSign", 12.5, FLOOR, [course.prop("InformationSign.activeButton", "string",
                                                                          "Dash")])
beam_up(24)
c.checkpoint(30, FLOOR)
beam_up(40)
# 2. Beams bent by mirrors into gates, low and high; the first scroll sits inside the high gate's roof.
c.checkpoint(52, FLOOR)
c.look_point("LookAtTheGate", 54, FLOOR)
gate(62, 70, 5)
c.checkpoint(76, FLOOR)
gate(86, 96, 7)
c.plank(89, 93, 5)
c.scroll(1, 91, 6.6)
# 3. Flame jets: jump them between bursts, or dash through.
c.checkpoint(104, FLOOR)
flames((114, 123, 132))
c.point("Heart", "Items/Heart", 140, FLOOR + 0.5)
c.checkpoint(143, FLOOR)
flames((150, 152.5))
# The second scroll is up a stickwall chimney off the path.
c.wall(166, 6, 13, "stickwall")
c.wall(169, 6, 13, "stickwall")
c.plank(167, 168, 13)
c.scroll(2, 167.5, 14.6)
# 4. The test: flame rows under beams bent over them; only a dash gets through the flames and the beams.
c.checkpoint(176, FLOOR)
c.music_zone(178, FLOOR)
c.look_point("LookOverTheFlames", 180, FLOOR)
GATES = [190 + 32 * i for i in range(10)]
REST = GATES[-1] + 30
for i, x in enumerate(GATES):
    gate(x, x + 22, 3 + i % 2)
    flames((x + 6, x + 14))
    c.checkpoint(x + 26, FLOOR)
c.point("Heart", "Items/Heart", REST, FLOOR + 0.5)
# The third scroll is up two planks over the rest after the test.
c.plank(REST + 2, REST + 5, 6)
c.plank(REST + 7, REST + 10, 9)
c.scroll(3, REST + 8.5, 10.6)
# 5. The dash in rhythm: beams and flames in turn, one dash each, and the flag.
c.checkpoint(REST + 16, FLOOR)
c.look_point("LookDownTheRow", REST + 18, FLOOR)
RHYTHM = [REST + 26 + 9 * i for i in range(28)]
for i, x in enumerate(RHYTHM):
    beam_up(x) if i % 2 == 0 else flames((x,))
c.checkpoint(RHYTHM[5] + 4.5, FLOOR)
c.checkpoint(RHYTHM[13] + 4.5, FLOOR)
c.checkpoint(RHYTHM[21] + 4.5, FLOOR)
c.checkpoint(RHYTHM[-1] + 6, FLOOR)
c.finish(RHYTHM[-1] + 30, FLOOR)

c.decorate([(6, "rock_small"), (18, "bush"), (46, "rock_big"), (80, "grass_tufts"), (108, "rock_small"),
            (134, "bush"), (172, "rock_big"), (REST - 4, "grass_tufts"), (RHYTHM[-1] + 12, "rock_small"), (RHYTHM[-1] + 36, "bush")])
c.coins(row(5, 21, 3.6, 2) + row(28, 37, 3.6, 2) + row(44, 59, 3.6, 2) + row(73, 83, 3.6, 2))
c.coins(row(99, 111, 3.6, 2) + row(112, 138, 3.6, 2) + row(141, 147, 3.6, 2) + row(160, 186, 3.6, 2))
for x in GATES:
    c.coins(row(x + 24, x + 30, 3.6, 2))
for x in RHYTHM[:-1]:
    c.coins([(x + 5.5, 3.6), (x + 6.5, 3.6)])
c.coins(row(GATES[-1] + 24, REST + 22, 3.6, 2) + row(RHYTHM[-1] + 6, RHYTHM[-1] + 26, 3.6, 2))
c.write(7, tileset="ruins", backgrounds=("bg_ruins_far", "bg_ruins_mid", "bg_ruins_near"))
