#!/usr/bin/env python3
"""Writes the first draft of level 5 (into the caves: the charger, the falling spiked block, the spear
row) as a Tiled map. Designers edit the .tmj in Tiled from then on; run this only to start over.

A charger alone on flat ground (it sees the player, waits, then rushes: step aside with a jump, strike
it from behind); spiked blocks hanging from the roof that shake and drop when walked under; a spear row
to jump; then the test, a low corridor of spear rows with stone wheels woken behind the player, a hall
with two chargers and a passage of spear rows with a charger; then both together: a gallery of ledges
climbed under dropping blocks, a charger waiting below its far end, and a last corridor where spear rows
and spiked blocks take turns before the flag."""
import course
from course import arc, floats, row

c = course.Course(480, 22)
FLOOR = 3


def charger(x, left=3, right=3):
    c.point("Charger", "Enemies/Charger", x, FLOOR,
            floats(SmartEnemyGrounded__patrolLimitLeft=left, SmartEnemyGrounded__patrolLimitRight=right))


c.start(3, FLOOR)
c.camera_bounds(up=17)
c.block(0, 479, FLOOR - 1)
c.ceiling(0, 479, 16)
# 1. The cave mouth and a charger on open ground, with a dart bundle to meet it from afar.
c.point("Darts", "Items/Darts", 9, 3.5)
c.look_point("LookAtTheCharger", 12, FLOOR)
charger(28)
# 2. Spiked blocks under a lower roof: they shake when walked under, then drop. The first scroll lies on
# a shelf above them, reached by a wall jump off the roof's end.
c.checkpoint(40, FLOOR)
c.ceiling(44, 70, 9)
for x in (50, 56, 62):
    c.point("SpikedBlock", "Hazards/FallingSpikedBlock", x, 9)
c.plank(72, 75, 12)
c.scroll(1, 73.5, 13.6)
# 3. A spear row to jump; the second scroll sits in a pit beside it that costs a climb out.
c.checkpoint(78, FLOOR)
c.point("Spears", "Hazards/SpearTrap", 86, FLOOR)
c.block(96, 99, 0)
c.scroll(2, 97.5, 1.6)
c.point("Heart", "Items/Heart", 104, 3.5)
# 4. The test: a low corridor of spear rows; walking through each gate wakes a wheel behind the player.
c.checkpoint(108, FLOOR)
c.music_zone(110, FLOOR)
c.ceiling(114, 170, 8)
for x in (118, 132, 146, 160):
    c.point("Spears", "Hazards/SpearTrap", x + 3, FLOOR)
    c.point("Wheel", "Hazards/TriggerChaser", x, FLOOR)
c.checkpoint(174, FLOOR)
c.point("Heart", "Items/Heart", 178, 3.5)
c.point("Darts", "Items/Darts", 176, 3.5)
c.point("Darts", "Items/Darts", 182, 3.5)
c.point("Darts", "Items/Darts", 186, 3.5)
# 5. A hall with two chargers, a shelf for the third scroll, and the flag.
c.look_point("LookAtTheHall", 180, FLOOR)
charger(196)
charger(212)
c.plank(200, 203, 7)
c.plank(205, 207, 10)
c.scroll(3, 206, 11.6)
# 6. A passage with two spear rows and a charger guarding its end.
c.checkpoint(232, FLOOR)
c.point("Darts", "Items/Darts", 236, 3.5)
c.ceiling(244, 284, 8)
for x in (250, 262):
    c.point("Spears", "Hazards/SpearTrap", x, FLOOR)
charger(276)
# 7. The gallery: three ledges climbed under a low roof of spiked blocks (keep moving), then a drop to a
# charger that rushes at the landing; darts at it from the last ledge.
c.checkpoint(292, FLOOR)
c.point("Darts", "Items/Darts", 296, 3.5)
LEDGES = [(304, 1), (324, 2), (344, 3)]
for x0, rise in LEDGES:
    c.block(x0, x0 + 19, FLOOR - 1 + rise)
    c.ceiling(x0 + 4, x0 + 14, FLOOR + rise + 4)
    for x in (x0 + 7, x0 + 12):
        c.point("SpikedBlock", "Hazards/FallingSpikedBlock", x, FLOOR + rise + 4)
c.look_point("LookOffTheGallery", 360, FLOOR + 3)
charger(384, left=4, right=4)
c.point("Heart", "Items/Heart", 398, 3.5)
# 8. The last corridor: spear rows and spiked blocks in turn, then the flag.
c.checkpoint(402, FLOOR)
c.ceiling(408, 462, 8)
for x in (412, 426, 440, 454):
    c.point("Spears", "Hazards/SpearTrap", x, FLOOR)
for x in (420, 434, 448):
    c.point("SpikedBlock", "Hazards/FallingSpikedBlock", x, 8)
c.finish(472, FLOOR)

c.decorate([(5, "rock_small"), (18, "mushrooms"), (36, "rock_big"), (80, "mushrooms"), (104, "rock_small"),
            (176, "mushrooms"), (190, "rock_big"), (222, "mushrooms"), (236, "rock_small"), (298, "mushrooms"),
            (376, "rock_big"), (400, "mushrooms"), (466, "rock_small")])
c.coins(row(5, 20, 3.6, 2) + row(42, 70, 3.6, 2) + arc(84, 90, 3.6, 3, 5) + row(100, 112, 3.6, 2))
for x in (118, 132, 146, 160):
    c.coins(row(x - 4, x + 2, 3.6, 2) + arc(x + 2.5, x + 6.5, 3.6, 2.6, 4))
c.coins(row(176, 246, 3.6, 2) + arc(248, 254, 3.6, 2.6, 4) + arc(260, 266, 3.6, 2.6, 4) + row(284, 302, 3.6, 2))
for x0, rise in LEDGES:
    c.coins(row(x0 + 1, x0 + 18, FLOOR + rise + 0.6, 2))
c.coins(row(366, 378, 3.6, 2) + row(400, 410, 3.6, 2))
for x in (412, 426, 440, 454):
    c.coins(arc(x + 0.5, x + 4.5, 3.6, 2.6, 4) + row(x + 6, x + 11, 3.6, 2))
c.write(5, tileset="cave", backgrounds=("bg_cave_far", "bg_cave_mid", "bg_cave_near"))
