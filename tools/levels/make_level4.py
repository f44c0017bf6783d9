#!/usr/bin/env python3
"""Writes the first draft of level 4 (moving platforms and the lever-switched lift) as a Tiled map.
Designers edit the .tmj in Tiled from then on; run this only to start over.

A platform going back and forth over a dry ditch (a fall costs nothing), a lift up to a high shelf, a
platform going round (along, down, back, up) off the shelf, and a lift that stands still until its lever
is struck; then the test, two rides over a long ink pit with an island between them, and two soldiers
waiting on the far side."""
import course
from course import arc, column, floats, row

c = course.Course(240, 24)

c.start(3, 3)
c.camera_bounds()
# 1. Back and forth over a dry ditch.
c.block(0, 20, 2)
c.block(21, 32, 0)
c.mover("Ferry", 22.5, 3.5, [(0, 0), (9, 0)], speed=2, waitTime=1)
c.block(33, 52, 2)
# 2. A lift up to a high shelf; the first scroll hangs over the top of its trip.
c.mover("Lift", 53.5, 3.5, [(0, 0), (0, 6.5)], speed=2, waitTime=1)
c.look_point("LookUpTheLift", 48, 3)
c.block(55, 75, 9)
c.scroll(1, 53.5, 14.5)
c.checkpoint(58, 10)
# 3. A platform going round off the shelf's end and down to the ground; the second scroll lies in the
# ditch under it (drop in for it and climb out).
c.block(76, 88, 0)
c.mover("Wheel", 78, 9.75, [(0, 0), (8, 0), (8, -5.5), (0, -5.5)], cyclic=True, speed=2, waitTime=0.5)
c.scroll(2, 82, 1.6)
c.block(89, 99, 3)
c.checkpoint(92, 4)
# 4. A lift that waits for a strike on its lever (J next to it), up to the next shelf.
c.block(100, 104, 3)
c.point("LeverLift", "Platforms/LeverPlatform", 100, 4)
c.block(105, 127, 8)
c.look_point("LookAtTheLever", 94, 4)
# 5. The test: two rides over ink, an island between them, soldiers on the far side.
c.checkpoint(122, 9)
c.music_zone(125, 9)
c.look_point("LookOverTheInk", 126, 9)
c.ink_pit(128, 150, 2)
c.mover("InkFerry", 130, 8.5, [(0, 0), (18, -3)], speed=2.5, waitTime=0.8)
c.block(151, 154, 2)
c.checkpoint(152.5, 3)
c.ink_pit(155, 177, 2)
c.mover("InkLoop", 157, 4, [(0, 0), (8, 2.5), (18, 0), (8, -0.5)], cyclic=True, speed=2.5, waitTime=0.4)
c.plank(138, 140, 12)
c.scroll(3, 139, 13.6)
c.block(178, 239, 2)
c.checkpoint(181, 3)
for x in (190, 200):
    c.point("Soldier", "Enemies/FootSoldier", x, 3, floats(EnemyGrounded__localLimitLeft=3,
                                                          EnemyGrounded__localLimitRight=3))
c.point("Darts", "Items/Darts", 180, 3.5)
c.point("Darts", "Items/Darts", 183, 3.5)
c.point("Heart", "Items/Heart", 206, 3.5)
c.finish(232, 3)

c.decorate([(2, "grass_tufts"), (8, "flowers_red"), (15, "bush"), (36, "mushrooms"), (44, "rock_small"),
            (62, "grass_tuft"), (70, "flowers_yellow"), (95, "bush"), (110, "rock_big"), (118, "grass_tufts"),
            (185, "flowers_red"), (212, "bush"), (222, "grass_tuft")])
c.coins(row(5, 18, 3.6) + row(22, 31, 5, 1.5) + row(34, 50, 3.6, 2))
c.coins(column(51.5, 4.5, 9.5) + row(57, 74, 10.6, 2) + row(78, 86, 11.2) + column(87.5, 10, 6.5))
c.coins(row(90, 99, 4.6) + column(102.5, 6, 9))
c.coins(row(107, 120, 9.6, 2) + arc(127, 131, 9.6, 1.5, 3) + row(134, 146, 8.6, 2) + arc(149, 152.5, 6, 1.5, 3))
c.coins(row(157, 175, 5.6, 2) + row(180, 228, 3.6, 2))
c.write(4)
