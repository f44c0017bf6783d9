#!/usr/bin/env python3
"""Writes the first draft of level 9 (the ruins: the enemies that attack from afar) as a Tiled map.
Designers edit the .tmj in Tiled from then on; run this only to start over.

Each attacking enemy first stands alone on flat ground, with room to watch its tell: the archer draws
its bow before two aimed arrows (cut them, shield, or jump), the bomb thrower lifts its lit bomb before
the lob (step off the spot), the cannon lights its fuse and lobs a ball onto where the player stood (keep
moving, then cut it), the summoner raises its staff and calls crows from the ground ahead (cut the
summoner first). Then each again, harder: an archer up on a ruin with a thrower behind it, two cannons
in a row, a summoner guarded by an archer. Last, every kind mixed with the foot soldiers, chargers and
fliers of the earlier levels, each seen before it can hurt (look points show the cannons)."""
import course
from course import arc, floats, row

c = course.Course(500, 20)
FLOOR = 3


def archer(x, y=FLOOR):
    c.point("Archer", "Enemies/Archer", x, y)


def thrower(x, y=FLOOR):
    c.point("Thrower", "Enemies/BombThrower", x, y)


def cannon(x, y=FLOOR):
    c.point("Cannon", "Enemies/Cannon", x, y)


def summoner(x, y=FLOOR):
    c.point("Summoner", "Enemies/Summoner", x, y)


def soldier(x):
    c.point("Soldier", "Enemies/FootSoldier", x, FLOOR, floats(EnemyGrounded__localLimitLeft=2,
                                                                EnemyGrounded__localLimitRight=2))


def charger(x):
    c.point("Charger", "Enemies/Charger", x, FLOOR,
            floats(SmartEnemyGrounded__patrolLimitLeft=2, SmartEnemyGrounded__patrolLimitRight=2))


def flier(x, y=7):
    c.point("Flier", "Enemies/Flier", x, y,
            floats(SmartEnemyGrounded__patrolLimitLeft=2, SmartEnemyGrounded__patrolLimitRight=2))


def ruin(x0, x1, height=2):
    """A block of old masonry standing `height` over the floor, to climb onto."""
    c.block(x0, x1, FLOOR - 1 + height, FLOOR)


def heart(x):
    c.point("Heart", "Items/Heart", x, FLOOR + 0.5)


def darts(x):
    c.point("Darts", "Items/Darts", x, FLOOR + 0.5)


c.start(7, FLOOR)
c.camera_bounds(up=20)
c.block(0, 499, FLOOR - 1)
# The third scroll lies behind the start, up a stickwall chimney against the ruins' end wall.
c.wall(0, FLOOR, 19, "stickwall")
c.wall(3, 6, 13, "stickwall")
c.plank(1, 2, 13)
c.scroll(3, 1.5, 14.6)
# 1. The archer alone: it turns at its patrol's end, draws, and shoots two arrows at the player.
darts(12)
c.checkpoint(16, FLOOR)
archer(30)
# 2. The bomb thrower alone: the lit bomb goes up over its head before the lob.
c.checkpoint(42, FLOOR)
thrower(56)
heart(64)
# The first scroll is up a stickwall chimney off the path.
c.wall(68, 6, 13, "stickwall")
c.wall(71, 6, 13, "stickwall")
c.plank(69, 70, 13)
c.scroll(1, 69.5, 14.6)
# 3. The cannon alone, shown by a look point before it can reach the player: keep moving, then cut it.
c.checkpoint(76, FLOOR)
c.look_point("LookAtTheCannon", 78, FLOOR)
cannon(94)
heart(100)
# 4. The summoner alone: it raises its staff and a crow comes up from the ground ahead of it.
c.checkpoint(106, FLOOR)
darts(110)
summoner(122)
# The second scroll is up two planks over a side path after the summoner.
c.plank(132, 135, 6)
c.plank(137, 140, 9)
c.scroll(2, 138.5, 10.6)
# 5. The test, each again and harder: an archer up on a ruin with a thrower behind it ...
c.checkpoint(146, FLOOR)
c.music_zone(148, FLOOR)
c.look_point("LookAtTheRuin", 150, FLOOR)
ruin(160, 170)
archer(166, FLOOR + 2)
thrower(182)
# ... two cannons in a row ...
c.checkpoint(190, FLOOR)
c.look_point("LookAtTheCannons", 192, FLOOR)
cannon(206)
cannon(216)
heart(222)
# ... and a summoner guarded by an archer.
c.checkpoint(228, FLOOR)
darts(232)
summoner(244)
archer(252)
# 6. Every kind mixed with the ground enemies of the earlier levels.
c.checkpoint(262, FLOOR)
c.look_point("LookDownTheRuins", 264, FLOOR)
soldier(276)
ruin(284, 290)
archer(287, FLOOR + 2)
heart(294)
charger(302)
thrower(314)
c.checkpoint(322, FLOOR)
heart(324)
flier(334)
c.look_point("LookAtTheLastCannon", 336, FLOOR)
cannon(348)
c.checkpoint(356, FLOOR)
darts(358)
summoner(368)
soldier(376)
heart(380)
archer(386)
c.checkpoint(394, FLOOR)
heart(396)
charger(408)
c.look_point("LookAtTheGuardedCannon", 410, FLOOR)
cannon(422)
flier(428)
c.checkpoint(436, FLOOR)
darts(438)
heart(442)
thrower(448)
archer(458)
soldier(466)
c.checkpoint(472, FLOOR)
c.finish(488, FLOOR)

c.decorate([(8, "rock_small"), (22, "bush"), (48, "rock_big"), (84, "grass_tufts"), (114, "rock_small"),
            (142, "bush"), (176, "rock_big"), (198, "rock_small"), (236, "grass_tufts"), (270, "bush"),
            (296, "rock_small"), (342, "rock_big"), (380, "bush"), (416, "rock_small"), (452, "grass_tufts"),
            (480, "rock_big"), (494, "bush")])
c.coins(row(7, 24, 3.6, 2) + row(36, 50, 3.6, 2) + row(60, 88, 3.6, 2) + row(98, 116, 3.6, 2))
c.coins(row(126, 156, 3.6, 2) + row(160, 170, 5.6, 2) + row(174, 200, 3.6, 2) + row(220, 238, 3.6, 2))
c.coins(row(256, 280, 3.6, 2) + row(284, 290, 5.6, 2) + row(294, 342, 3.6, 2) + row(352, 362, 3.6, 2))
c.coins(row(390, 416, 3.6, 2) + row(430, 442, 3.6, 2) + row(470, 486, 3.6, 2))
c.write(9, tileset="ruins_night", backgrounds=("bg_ruins_far_night", "bg_ruins_mid_night", "bg_ruins_near_night"))
