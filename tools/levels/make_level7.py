#!/usr/bin/env python3
"""Writes the first draft of level 7 (the ruins: the dash, lasers and flame jets) as a Tiled map.
Designers edit the .tmj in Tiled from then on; run this only to start over.

A sign shows the dash button before a beam rising from the floor (dash through it: nothing touches a
dashing player); beams bent by mirrors into gates; flame jets to jump or dash through; then the test,
flame jets under beams bent over them, crossed only by dashing through the flames; then beams and
flames in a row, a dash each. The dashes the route needs lie far enough apart for the dash button's
cooldown."""
import course
from course import arc, row

# The dash button recharges for DASH_COOLDOWN seconds (its coolDown in assets/scenes/Playing.json). Two
# dashes the route needs lie at least DASH_GAP apart: the dash's own 7 units, then a second past the
# cooldown of running, so a player who dashes a little early or late still has the dash back in time.
DASH_COOLDOWN = 1.5
RUN_SPEED, DASH_LENGTH, DASH_TIME = 5.5, 7, 0.35
DASH_GAP = round(DASH_LENGTH + RUN_SPEED * (DASH_COOLDOWN + 1 - DASH_TIME) + 0.5)  # 19 units

c = course.Course(1000, 20)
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


G = DASH_GAP + 1  # the spacing used: a unit more than the least
c.start(3, FLOOR)
c.camera_bounds(up=20)
c.block(0, 999, FLOOR - 1)
# 1. The sign shows the dash; a beam rises from the floor: dash through it.
c.point("DashSign", "Dialogue/InformationSign", 12.5, FLOOR, [course.prop("InformationSign.activeButton", "string",
                                                                          "Dash")])
beam_up(24)
c.checkpoint(32, FLOOR)
beam_up(24 + G)
# 2. Beams bent by mirrors into gates, low and high; the first scroll sits inside the high gate's roof.
GATE1 = 24 + 2 * G + 14
c.checkpoint(GATE1 - 10, FLOOR)
c.look_point("LookAtTheGate", GATE1 - 8, FLOOR)
gate(GATE1, GATE1 + G, 5)
GATE2 = GATE1 + 2 * G + 6
c.checkpoint(GATE2 - 10, FLOOR)
gate(GATE2, GATE2 + G, 7)
c.plank(GATE2 + G // 2 - 2, GATE2 + G // 2 + 2, 5)
c.scroll(1, GATE2 + G // 2, 6.6)
# 3. Flame jets: jump them between bursts, or dash through.
FLAMES = GATE2 + 2 * G + 8
c.checkpoint(FLAMES - 10, FLOOR)
flames((FLAMES, FLAMES + G, FLAMES + 2 * G))
c.point("Heart", "Items/Heart", FLAMES + 2 * G + 8, FLOOR + 0.5)
PAIR = FLAMES + 3 * G + 2
c.checkpoint(PAIR - 7, FLOOR)
flames((PAIR, PAIR + 2.5))  # one dash passes both
# The second scroll is up a stickwall chimney off the path.
CHIMNEY = PAIR + 16
c.wall(CHIMNEY, 6, 13, "stickwall")
c.wall(CHIMNEY + 3, 6, 13, "stickwall")
c.plank(CHIMNEY + 1, CHIMNEY + 2, 13)
c.scroll(2, CHIMNEY + 1.5, 14.6)
# 4. The test: flames under beams bent over them; only a dash gets through the flames and the beams.
TEST = CHIMNEY + 10
c.checkpoint(TEST, FLOOR)
c.music_zone(TEST + 2, FLOOR)
c.look_point("LookOverTheFlames", TEST + 4, FLOOR)
GATES = [TEST + 14 + 3 * G * i for i in range(6)]
for i, x in enumerate(GATES):
    gate(x, x + 2 * G, 3 + i % 2)
    flames((x + G,))
    c.checkpoint(x + 2 * G + 10, FLOOR)
REST = GATES[-1] + 2 * G + 26
c.point("Heart", "Items/Heart", REST, FLOOR + 0.5)
# The third scroll is up two planks over the rest after the test.
c.plank(REST + 2, REST + 5, 6)
c.plank(REST + 7, REST + 10, 9)
c.scroll(3, REST + 8.5, 10.6)
# 5. The dash in rhythm: beams and flames in turn, one dash each, and the flag.
c.checkpoint(REST + 16, FLOOR)
c.look_point("LookDownTheRow", REST + 18, FLOOR)
RHYTHM = [REST + 26 + G * i for i in range(14)]
for i, x in enumerate(RHYTHM):
    beam_up(x) if i % 2 == 0 else flames((x,))
c.checkpoint(RHYTHM[3] + 10, FLOOR)
c.checkpoint(RHYTHM[7] + 10, FLOOR)
c.checkpoint(RHYTHM[11] + 10, FLOOR)
c.checkpoint(RHYTHM[-1] + 6, FLOOR)
c.finish(RHYTHM[-1] + 30, FLOOR)
assert RHYTHM[-1] + 40 < 1000, "the flag's run-out fits the map"

c.decorate([(6, "rock_small"), (18, "bush"), (GATE1 - 16, "rock_big"), (GATE2 - 6, "grass_tufts"),
            (FLAMES - 6, "rock_small"), (PAIR - 12, "bush"), (TEST - 4, "rock_big"), (REST - 4, "grass_tufts"),
            (RHYTHM[-1] + 12, "rock_small"), (RHYTHM[-1] + 36, "bush")])


def coins_between(x0, x1):
    """A row of coins over the floor, clear of the hazards at x0 and x1."""
    c.coins(row(x0 + 5, x1 - 3, 3.6, 2))


c.coins(row(5, 21, 3.6, 2))
coins_between(24, 24 + G)
coins_between(24 + G, GATE1)
coins_between(GATE1 + G, GATE2)
coins_between(GATE2 + G, FLAMES)
for x in (FLAMES, FLAMES + G):
    coins_between(x, x + G)
coins_between(FLAMES + 2 * G, PAIR)
coins_between(PAIR + 2.5, TEST + 14)
for x in GATES:
    coins_between(x + 2 * G, x + 3 * G)
for x in RHYTHM[:-1]:
    coins_between(x, x + G)
c.coins(row(RHYTHM[-1] + 6, RHYTHM[-1] + 26, 3.6, 2))
c.write(7, tileset="ruins", backgrounds=("bg_ruins_far", "bg_ruins_mid", "bg_ruins_near"))
