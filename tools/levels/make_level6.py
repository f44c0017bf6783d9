#!/usr/bin/env python3
"""Writes the first draft of level 6 (deeper caves: water and the swimmer, the flier) as a Tiled map.
Designers edit the .tmj in Tiled from then on; run this only to start over.

A narrow pool with one swimmer to jump; a flier over open ground (it sees the player, then dives: a dart
or a cut brings it down); a wider pool with a stone in the middle; then the test, a flooded cave crossed
on rocks standing out of the water, swimmers below and fliers above the surface, a flier and a soldier
on dry ground, a flooded hall; then a row of narrow pools, each with its swimmer, under fliers, and a
deep hall crossed rock to rock before the flag."""
import course
from course import arc, floats, row

c = course.Course(470, 24)
FLOOR = 3


def pool(x0, x1, depth=2.5, swimmers=()):
    """Water over a sunk floor (surface 1) from x0 to x1, its surface half a unit over the ground's."""
    c.block(x0, x1, 0)
    c.water(x0, x1, 1, depth)
    for x in swimmers:
        c.point("Swimmer", "Enemies/Swimmer", x, 1.2)


def flier(x, y, left=3, right=3):
    c.point("Flier", "Enemies/Flier", x, y,
            floats(SmartEnemyGrounded__patrolLimitLeft=left, SmartEnemyGrounded__patrolLimitRight=right))


def rock(x0, x1, top=FLOOR):
    c.block(x0, x1, top, 1)


c.start(3, FLOOR)
c.camera_bounds(up=19)
c.ceiling(0, 469, 19)
# 1. A narrow pool with a swimmer: jump it (or wade and be bitten).
c.block(0, 19, FLOOR - 1)
pool(20, 23, swimmers=(21.5,))
c.block(24, 58, FLOOR - 1)
# 2. A flier over open ground; darts bring it down from afar.
c.point("Darts", "Items/Darts", 30, 3.5)
c.checkpoint(33, FLOOR)
c.look_point("LookAtTheFlier", 36, FLOOR)
flier(48, 7)
# 3. A wider pool with a stone standing in it; the first scroll is on the pool's floor under the stone.
pool(59, 70, swimmers=(60.5, 68.5))
rock(63, 66, FLOOR + 1)
c.scroll(1, 67.5, 1.6)
c.block(71, 100, FLOOR - 1)
c.checkpoint(78, FLOOR)
c.point("Heart", "Items/Heart", 82, 3.5)
# The second scroll is up a stickwall chimney off the path.
c.wall(88, 6, 12, "stickwall")  # hanging over the path: jump up between them and wall-jump on
c.wall(91, 6, 12, "stickwall")
c.plank(89, 90, 12)
c.scroll(2, 89.5, 13.6)
# 4. The test: a flooded cave crossed on rocks, swimmers in the water, fliers over it.
c.checkpoint(96, FLOOR)
c.music_zone(98, FLOOR)
c.look_point("LookOverTheFlood", 99, FLOOR)
ROCKS = [(104 + 6 * i, 106 + 6 * i) for i in range(13)]  # three wide, three apart
pool(101, 181, swimmers=(108.5, 120.5, 132.5, 150.5, 162.5, 174.5))
for i, (x0, x1) in enumerate(ROCKS):
    rock(x0, x1, FLOOR + i % 2)
c.checkpoint(135.5, FLOOR + 2)
c.checkpoint(165.5, FLOOR + 2)
for x in (114, 128, 143, 158, 173):
    flier(x, 9, 2, 2)
c.plank(146, 148, 11)
c.scroll(3, 147, 12.6)
# 5. Dry ground again: a flier and a soldier, and the flag.
c.block(182, 239, FLOOR - 1)
c.checkpoint(186, FLOOR)
flier(205, 7)
c.point("Soldier", "Enemies/FootSoldier", 225, FLOOR, floats(EnemyGrounded__localLimitLeft=3,
                                                              EnemyGrounded__localLimitRight=3))
c.point("Heart", "Items/Heart", 215, 3.5)
c.point("Darts", "Items/Darts", 192, 3.5)
# 6. A flooded hall, fliers over it.
c.checkpoint(234, FLOOR)
c.look_point("LookOverTheLastHall", 236, FLOOR)
LAST = [(242 + 6 * i, 244 + 6 * i) for i in range(7)]
pool(240, 283, swimmers=(246.5, 258.5, 270.5))
for i, (x0, x1) in enumerate(LAST):
    rock(x0, x1, FLOOR + i % 2)
for x in (256, 272):
    flier(x, 9, 2, 2)
c.block(284, 305, FLOOR - 1)
c.point("Heart", "Items/Heart", 290, 3.5)
# 7. Dry ground cut by narrow pools, a swimmer in each, with fliers over the ground between them.
c.checkpoint(296, FLOOR)
c.point("Darts", "Items/Darts", 299, 3.5)
NARROW = [306, 324, 342, 360]
for x0, x1 in zip(NARROW, NARROW[1:] + [378]):
    pool(x0, x0 + 3, swimmers=(x0 + 1.5,))
    c.block(x0 + 4, x1 - 1, FLOOR - 1)
for x in (318, 336, 354):
    flier(x, 7)
# 8. The deep hall: rock to rock over a wide flood, swimmers below, fliers above, and the flag.
c.checkpoint(372, FLOOR)
c.look_point("LookOverTheDeepHall", 374, FLOOR)
DEEP = [(x0 + 138, x1 + 138) for x0, x1 in LAST]
pool(378, 421, swimmers=(384.5, 396.5, 408.5))
for i, (x0, x1) in enumerate(DEEP):
    rock(x0, x1, FLOOR + i % 2)
for x in (394, 410):
    flier(x, 9, 2, 2)
c.block(422, 469, FLOOR - 1)
c.point("Heart", "Items/Heart", 428, 3.5)
c.finish(460, FLOOR)

c.decorate([(5, "rock_small"), (14, "mushrooms"), (40, "rock_big"), (54, "mushrooms"), (85, "rock_small"),
            (190, "mushrooms"), (200, "rock_big"), (240, "mushrooms"), (262, "rock_small"), (300, "mushrooms"),
            (332, "rock_small"), (368, "rock_big"), (430, "mushrooms"), (450, "rock_small")])
c.coins(row(5, 18, 3.6, 2) + arc(19, 25.5, 3.6, 2.5, 5) + row(27, 57, 3.6, 2))
c.coins(arc(57.5, 63.5, 3.6, 2.5, 4) + row(64, 66, 5.6, 1) + arc(66.5, 71.5, 5.6, 2, 4) + row(75, 95, 3.6, 2))
for (a0, a1), (b0, b1) in zip([(99, 100)] + ROCKS, ROCKS + [(182, 183)]):
    c.coins(arc(a1 + 0.5, b0 + 0.5, 5.2, 2, 3))
c.coins(row(186, 236, 3.6, 2))
for (a0, a1), (b0, b1) in zip([(238, 239)] + LAST, LAST + [(284, 285)]):
    c.coins(arc(a1 + 0.5, b0 + 0.5, 5.2, 2, 3))
c.coins(row(288, 304, 3.6, 2))
for x0 in NARROW:
    c.coins(arc(x0 - 1.5, x0 + 4.5, 3.6, 2.5, 5) + row(x0 + 6, x0 + 13, 3.6, 2))
for (a0, a1), (b0, b1) in zip([(376, 377)] + DEEP, DEEP + [(422, 423)]):
    c.coins(arc(a1 + 0.5, b0 + 0.5, 5.2, 2, 3))
c.coins(row(426, 456, 3.6, 2))
c.write(6, tileset="cave", backgrounds=("bg_cave_far", "bg_cave_mid", "bg_cave_near"))
