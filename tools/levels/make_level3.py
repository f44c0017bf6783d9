#!/usr/bin/env python3
"""Writes the first draft of level 3 (coins that show the way, hearts, dart bundles, the magnet) as a
Tiled map. Designers edit the .tmj in Tiled from then on; run this only to start over.

Coins lead up off a dead end onto the planks that go on; a spike and a heart after it; dart bundles and
a dummy to spend them on; a coin magnet on safe ground with a cloud of coins around it; then the test, a
magnet run along planks over a floor of spikes with the coins hanging out of reach, a soldier, a
second run over spikes, and a last wall climbed on planks over spikes to a soldier on its top before the
flag."""
import course
from course import arc, column, floats, row

c = course.Course(340, 22)

c.start(3, 3)
c.camera_bounds()
# 1. Open ground; the coins climb a low step and show the way over a spike, with a heart after it.
c.block(0, 30, 2)
c.block(14, 17, 3)
c.spikes(24, 24, 3)
c.point("Heart", "Items/Heart", 28, 3.5)
# 2. A dead end ahead on the ground (a wall too high to jump); the coins rise off it onto planks.
c.block(31, 75, 2)
c.checkpoint(34, 3)
c.look_point("LookAtTheBranch", 36, 3)
c.plank(44, 48, 5)
c.plank(51, 55, 8)
c.plank(58, 61, 11)
c.block(62, 75, 11, 3)
c.scroll(1, 60.5, 4)  # at the foot of the dead end: the coins go the other way, a good look finds it
# 3. Dart bundles and a dummy to spend them on, then down to the magnet.
c.point("Darts", "Items/Darts", 66, 12.5)
c.point("Darts", "Items/Darts", 68, 12.5)
c.point("Dummy", "Enemies/TrainingDummy", 74, 12)
c.block(76, 118, 2)
c.checkpoint(80, 3)
c.point("Magnet", "Items/Magnet", 3, 3)
c.point("MagnetItem", "Items/MagnetItem", 86, 3.5)
c.coins([(90 + dx, 3.6 + dy) for dx, dy in ((0, 3), (1.5, 4), (3, 3.5), (4.5, 4.5), (6, 3), (7.5, 4))])
c.plank(96, 99, 8)
c.scroll(2, 97.5, 12)  # over a plank, a double jump up: above the route
# 4. The magnet run: planks over a floor of spikes; the coins hang over the spikes, out of reach.
c.checkpoint(112, 3)
c.music_zone(114, 3)
c.point("MagnetItem", "Items/MagnetItem", 116, 3.5)
c.block(119, 176, 2)
c.spikes(119, 172, 3)
PLANKS = [(119, 123, 5), (126, 130, 6), (133, 137, 5), (140, 144, 7), (147, 151, 6), (154, 158, 5),
          (161, 165, 6), (168, 172, 5)]
for x0, x1, y in PLANKS:
    c.plank(x0, x1, y)
    c.coins(row(x0 + 0.5, x1 - 0.5, y + 1.6, 2))
for (_, a1, ay), (b0, _, by) in zip(PLANKS, PLANKS[1:]):
    c.coins([((a1 + b0) / 2 + 0.5, 3.8)])  # over the spikes between planks: only the magnet reaches it
c.look_point("LookOverTheSpikes", 117, 3)
c.block(173, 339, 2)
c.checkpoint(178, 3)
c.plank(184, 186, 6)  # a side climb off the last stretch, for the third scroll
c.plank(188, 190, 9)
c.scroll(3, 189, 11.5)
c.point("Soldier", "Enemies/FootSoldier", 196, 3, floats(EnemyGrounded__localLimitLeft=3,
                                                         EnemyGrounded__localLimitRight=3))
c.point("Heart", "Items/Heart", 188, 3.5)
c.point("Darts", "Items/Darts", 182, 3.5)
# 5. A second run over spikes, higher and with a longer reach for its coins, then the flag.
c.checkpoint(204, 3)
c.point("MagnetItem", "Items/MagnetItem", 207, 3.5)
c.spikes(211, 251, 3)
SECOND = [(211, 215, 5), (218, 222, 7), (225, 229, 6), (232, 236, 8), (239, 243, 6), (246, 250, 5)]
for x0, x1, y in SECOND:
    c.plank(x0, x1, y)
    c.coins(row(x0 + 0.5, x1 - 0.5, y + 1.6, 2))
for (_, a1, ay), (b0, _, by) in zip(SECOND, SECOND[1:]):
    c.coins([((a1 + b0) / 2 + 0.5, min(ay, by) - 1)])  # within the magnet's reach from the lower plank
# 6. A last wall too high to jump: the coins climb planks over spikes onto it, where a soldier waits by
# two dart bundles; down the far side to the flag.
c.checkpoint(254, 3)
c.look_point("LookAtTheLastWall", 256, 3)
c.spikes(263, 281, 3)
c.plank(264, 268, 5)
c.plank(271, 275, 8)
c.plank(278, 281, 11)
c.block(282, 299, 11, 3)
c.point("Darts", "Items/Darts", 285, 12.5)
c.point("Darts", "Items/Darts", 287, 12.5)
c.point("Soldier", "Enemies/FootSoldier", 295, 12, floats(EnemyGrounded__localLimitLeft=2,
                                                          EnemyGrounded__localLimitRight=2))
c.point("Heart", "Items/Heart", 306, 3.5)
c.finish(330, 3)

c.decorate([(2, "grass_tufts"), (9, "flowers_yellow"), (20, "bush"), (38, "mushrooms"), (56, "rock_small"),
            (70, "grass_tuft"), (83, "flowers_red"), (92, "bush"), (105, "rock_big"), (184, "grass_tufts"),
            (201, "flowers_yellow"), (208, "bush"), (258, "grass_tufts"), (290, "flowers_red"), (312, "bush"),
            (324, "flowers_yellow")])
c.coins(row(5, 12, 3.6) + arc(13.5, 18, 4.6, 1.5, 4) + row(19, 22, 3.6) + arc(23, 26, 3.6, 2.2, 4))
c.coins(row(38, 42, 3.6) + arc(42, 45, 3.6, 3, 4) + row(45, 47, 6.6, 1) + row(52, 54, 9.6, 1) +
        row(59, 61, 12.6, 1) + row(64, 72, 12.6))
c.coins(column(76, 11, 4.5) + row(100, 110, 3.6))
c.coins(row(183, 203, 3.6, 2) + row(253, 261, 3.6, 2))
c.coins(arc(262, 265, 3.6, 3, 4) + row(265, 267, 6.6, 1) + row(272, 274, 9.6, 1) + row(279, 281, 12.6, 1) +
        row(284, 298, 12.6) + column(300, 11, 4.5) + row(302, 326, 3.6, 2))
c.write(3)
