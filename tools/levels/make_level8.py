#!/usr/bin/env python3
"""Writes the first draft of level 8 (the ruins at night: skills and power-ups) as a Tiled map.
Designers edit the .tmj in Tiled from then on; run this only to start over.

Mines on open ground to jump; a shrine's gold charm (god mode) to run a mine field that cannot be jumped;
a mine field jumped without it; the charged shot felling a boar in the open; the hiding stone in a low
hall where armoured boars patrol (turn to stone, let them walk by); a shrine's wind charm (speed) to clear
an ink pit too wide for plain feet, then four in a row. Then all of it mixed: a gold charm through a hall
of mines and boars, a wind charm over the last pits, one more hall to hide in, and the flag.

The elders by the way say what each charm and skill does (press down to hear them). The shrines hand out
their charm again whenever the last one was taken, so a missed jump or a lost charm can be tried again."""
import course
from course import arc, column, floats, prop, row

c = course.Course(560, 22)
FLOOR = 3
HALL = FLOOR + 2  # the low halls' ceiling: too low to jump a boar


def elder(name, x, lines):
    c.point(name, "Dialogue/TalkingCharacter", x, FLOOR, [prop("TalkingGuySimple.dialogueFile", "string", "level8"),
                                                          prop("TalkingGuySimple.lines", "string", lines)])


def shrine(name, x, item):
    """A shrine (a sign) that hands out `item` again whenever the last one was taken."""
    c.point(name, "Dialogue/InformationSign", x, FLOOR, [prop("InformationSign.spawnItem", "bool", True),
                                                         prop("InformationSign.item", "string", item)])


def mines(xs, y=FLOOR):
    for x in xs:
        c.point("Mine", "Hazards/Mine", x, y)


def boar(x, limit=4, health=None, right=None):
    """A charger patrolling `limit` to its left and `right` (else `limit`) to its right; armoured
    (`health`) ones are too thick-skinned for a blade."""
    fields = {"SmartEnemyGrounded__patrolLimitLeft": limit,
              "SmartEnemyGrounded__patrolLimitRight": limit if right is None else right}
    if health:
        fields["SmartEnemyGrounded__health"] = health
    c.point("Boar", "Enemies/Charger", x, FLOOR, floats(**fields))


def hall(x0, x1):
    """A low hall: rock from the ceiling down to HALL over x0..x1."""
    c.ceiling(x0, x1, HALL)


def carve(x0, x1, y0, y1):
    """Takes the rock out of columns x0..x1, rows y0..y1."""
    for x in range(x0, x1 + 1):
        for y in range(y0, y1 + 1):
            c.ground[(c.H - 1 - y) * c.W + x] = 0


def ink_pits(pits):
    for x0, x1 in pits:
        c.ink_pit(x0, x1, FLOOR - 1)


ARMOURED = 600

c.start(3, FLOOR)
c.camera_bounds(up=22)
c.block(0, 559, FLOOR - 1)
# 1. A mine on open ground: jump it (a dart sets it off from afar).
elder("ElderOfMines", 8, "mines")
c.checkpoint(13, FLOOR)
c.point("Darts", "Items/Darts", 16, FLOOR + 0.5)
mines((22, 32))
# 2. The gold charm: no harm comes to the player for seven seconds; run the mine field too thick to jump.
c.checkpoint(40, FLOOR)
elder("ElderOfGold", 44, "gold")
c.look_point("LookOverTheField", 47, FLOOR)
shrine("GoldShrine", 50, "Items/GodItem")
FIELD = [56 + 2 * i for i in range(11)]
mines(FIELD)
# The first scroll is up a stickwall chimney over the path.
c.wall(86, 6, 13, "stickwall")
c.wall(89, 6, 13, "stickwall")
c.plank(87, 88, 13)
c.scroll(1, 87.5, 14.6)
c.coins(column(87.5, 7.5, 12))  # up the chimney to it
# 3. Mines without the charm: jump each in turn, then closer together.
c.checkpoint(94, FLOOR)
OPEN = [104 + 7 * i for i in range(5)] + [142 + 6 * i for i in range(3)]
mines(OPEN)
c.point("Heart", "Items/Heart", 160, FLOOR + 0.5)
# 4. The charged shot fells a boar in the open (the world holds still while the ink gathers).
c.checkpoint(164, FLOOR)
elder("ElderOfInk", 168, "ink")
boar(179, 2)  # in sight when the shot is fired by the elder
# 5. The hiding stone: a low hall and one armoured boar; turn to stone and let it walk over.
c.checkpoint(190, FLOOR)
elder("ElderOfStone", 194, "stone")
c.look_point("LookIntoTheHall", 198, FLOOR)
hall(202, 222)
boar(212, 8, ARMOURED)
# 6. The test: a long hall, two armoured boars far apart; the second scroll is in a loft over the hall.
c.checkpoint(228, FLOOR)
c.music_zone(230, FLOOR)
hall(236, 300)
for x in (250, 282):
    boar(x, 7, ARMOURED)
carve(264, 268, HALL, HALL + 2)
c.plank(264, 268, HALL)  # jump up through it
c.scroll(2, 266.5, HALL + 1.6)
# 7. The wind charm: feet half as fast again for ten seconds; an ink pit only quick feet clear (the
# look point shows the pits ahead before the charm is taken: it holds the player a moment).
c.checkpoint(306, FLOOR)
elder("ElderOfWind", 310, "wind")
c.look_point("LookOverThePit", 314, FLOOR)
shrine("WindShrine", 316, "Items/SpeedItem")
PIT = (322, 328)
ink_pits([PIT])
# 8. The speed run: four wide pits in a row, all within the same charm; a second shrine after the
# checkpoint gives a charm to a player who continues there.
c.checkpoint(331, FLOOR)
shrine("WindShrine", 334, "Items/SpeedItem")
RUN = [(340 + 12 * i, 346 + 12 * i) for i in range(4)]
ink_pits(RUN)
# The third scroll is up a stair of planks off the path after the run.
c.plank(406, 409, 6)
c.plank(411, 414, 9)
c.plank(416, 419, 12)
c.scroll(3, 417.5, 13.6)
# 9. All together: a gold charm through a hall of mines and a boar.
c.checkpoint(402, FLOOR)
c.look_point("LookIntoTheLastHall", 424, FLOOR)
shrine("GoldShrine", 426, "Items/GodItem")
hall(431, 455)
mines([434 + 3 * i for i in range(8)])
boar(442, 3, ARMOURED)
# 10. A wind charm over the last pits, one more hall to hide in, and the flag.
c.checkpoint(462, FLOOR)
shrine("WindShrine", 466, "Items/SpeedItem")
LAST = [(472, 478), (486, 492)]
ink_pits(LAST)
c.checkpoint(502, FLOOR)
hall(510, 538)
boar(534, 14, ARMOURED, right=1)  # it turns back soon, coming to meet the player
c.finish(552, FLOOR)

c.decorate([(5, "rock_small"), (17, "bush"), (38, "rock_big"), (82, "grass_tufts"), (99, "rock_small"),
            (137, "bush"), (176, "rock_big"), (226, "rock_small"), (304, "grass_tufts"), (399, "bush"),
            (423, "rock_big"), (499, "rock_small"), (544, "grass_tufts"), (556, "bush")])
c.coins(row(4, 18, 3.6, 2) + arc(19, 25, 3.6, 2.5, 5) + arc(29, 35, 3.6, 2.5, 5) + row(42, 48, 3.6, 2))
c.coins(row(53, 81, 3.6, 2) + row(92, 100, 3.6, 2))
for x in OPEN:
    c.coins(arc(x - 3, x + 3, 3.6, 2.5, 5))
c.coins(row(162, 178, 3.6, 2) + row(188, 200, 3.6, 2) + row(204, 220, 3.6, 2) + row(224, 234, 3.6, 2))
c.coins(row(238, 298, 3.6, 2) + row(302, 320, 3.6, 2))
for x0, x1 in [PIT] + RUN + LAST:
    c.coins(arc(x0 - 1, x1 + 2, 3.6, 4, 7))
c.coins(row(331, 337, 3.6, 2) + row(400, 404, 3.6, 2) + row(420, 428, 3.6, 2) + row(433, 455, 3.6, 2))
c.coins(row(457, 469, 3.6, 2) + row(496, 508, 3.6, 2) + row(512, 536, 3.6, 2) + row(540, 550, 3.6, 2))
c.write(8, tileset="ruins_night", backgrounds=("bg_ruins_far_night", "bg_ruins_mid_night", "bg_ruins_near_night"))
