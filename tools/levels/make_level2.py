#!/usr/bin/env python3
"""Writes the first draft of level 2 (the sword, darts and the foot soldier) as a Tiled map. Designers
edit the .tmj in Tiled from then on; run this only to start over.

A training dummy on flat ground to learn the sword combo (J twice), a dart bundle and a second dummy
to learn the darts (K); a lone foot soldier on a raised block, which it patrols and turns at the ledges;
a second one on open ground to meet with darts; then the test: a climb of four planks with a soldier on
each, and a drop to the flag."""
import course
from course import arc, column, floats, row

c = course.Course(190, 24)
SOLDIER = "Enemies/FootSoldier"


def soldier(x, y, left, right):
    c.point("Soldier", SOLDIER, x, y, floats(EnemyGrounded__localLimitLeft=left, EnemyGrounded__localLimitRight=right))


# 1. Flat ground with two dummies: the sword, then darts (a bundle lies between them).
c.block(0, 42, 2)
# On the way to the first dummy, a picture of the sword's and the darts' controls (keys and gamepad, or the
# touch buttons) holds the game until closed.
c.rect("WeaponsTutorial", "Dialogue/TutorialFlag", 7, 3, 1, 3, [
    course.prop("TutorialFlag.tutorialSprite", "string", "sign_hints:keys_weapons"),
    course.prop("TutorialFlag.touchSprite", "string", "sign_hints:touch_weapons")])
c.point("Dummy", "Enemies/TrainingDummy", 12, 3)
c.point("Darts", "Items/Darts", 17, 3.5)
c.point("Dummy", "Enemies/TrainingDummy", 27, 3)
# A stickwall pillar hanging over the path: jump to it and wall-jump up for the first scroll on its ledge.
c.wall(33, 5, 11, "stickwall")
c.plank(30, 32, 11)
c.scroll(1, 31, 12.5)
# 2. A raised block the first soldier patrols, turning at its ledges.
c.block(43, 56, 3)
soldier(50, 4, 4, 4)
c.block(57, 80, 2)
c.checkpoint(60, 3)
c.point("Darts", "Items/Darts", 63, 3.5)
soldier(74, 3, 3, 3)
# 3. The climb: a plank a soldier walks on each, up to a plateau too high to jump.
c.block(81, 128, 2)
c.checkpoint(84, 3)
c.look_point("LookUpTheClimb", 86, 3)
c.music_zone(88, 3)
for i in range(4):  # two apart and three up: a double jump from each end to the next
    x0 = 91 + 9 * i
    c.plank(x0, x0 + 7, 5 + 3 * i)
    soldier(x0 + 3.5, 6 + 3 * i, 2.5, 2.5)
c.scroll(2, 126, 3.6)  # in the nook under the last plank: drop off the climb for it, and climb again
# 4. The high plateau, the drop to the last stretch and the flag.
c.block(127, 146, 16, 3)
c.checkpoint(134, 17)
c.plank(137, 139, 20)
c.scroll(3, 138, 21.5)
c.look_point("LookDown", 143, 17)
c.block(129, 189, 2)
c.finish(183, 3)
c.point("Heart", "Items/Heart", 152, 3.5)

c.start(3, 3)
c.camera_bounds()
c.decorate([(2, "grass_tufts"), (7, "flowers_red"), (21, "bush"), (38, "grass_tuft"), (46, "mushrooms"),
             (60, "flowers_yellow"), (68, "rock_small"), (79, "bush"), (90, "grass_tufts"), (150, "rock_big"),
             (160, "flowers_red"), (170, "bush"), (178, "grass_tuft")])

c.coins(row(5, 10, 3.6) + row(19, 25, 3.6))
c.coins(row(44.5, 55.5, 4.6) + row(58, 71, 3.6))
c.coins([p for i in range(4) for p in arc(97.5 + 9 * i, 100.5 + 9 * i, 6.6 + 3 * i, 2.5, 3)])
c.coins(row(130, 145, 17.6))
c.coins(column(147.5, 16, 4.5) + row(150, 180, 3.6, 2))
c.write(2)
