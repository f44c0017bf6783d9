#!/usr/bin/env python3
"""Writes the ads objects and the house-ads panel into assets/templates/Game/Ads.json.

    python3 tools/ui/make_house_ads.py

The template holds the ads front, the two networks (each served by the house network) and the panel
house ads show on: a banner strip at the bottom, and a full-screen card with one of the game's
pictures, a countdown and a close or skip button. The card is 880x560 reference pixels, so it fits
16:9, 4:3 and 19.5:9 screens.
"""
import json
import os

from make_panels import INK, WHITE, GOLD, at, button, call, image, label, obj, rect, stretch, text

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "templates", "Game", "Ads.json")
SHADE = [0.06, 0.05, 0.1, 0.94]
CARD = (880, 560)


def headline(title, line):
    return [
        label("Headline", title, 48, at((0.5, 1), (0, -52), (760, 64)), WHITE, bold=True),
        label("Line", line, 26, at((0.5, 0), (0, 40), (760, 40)), WHITE),
    ]


def picture(name, sprite, pos, size, anchor=(0.5, 0.5)):
    return obj(name, at(anchor, pos, size), image(sprite, raycastTarget=False))


def creatives():
    """One child per picture; the panel shows them in turn."""
    worlds = obj("Worlds", stretch(), image("bg_sky:bg_sky", raycastTarget=False), children=[
        obj("Mountains", stretch(), image("bg_mountains:bg_mountains", raycastTarget=False)),
        picture("Hero", "player:idle_0", (0, -10), (190, 190)),
        picture("Flag", "finish_flag:wave_0", (250, -30), (110, 150)),
    ] + headline("NEW WORLDS AWAIT", "Forests, peaks and rivers of ink. Run, leap, cut."), active=False)
    foes = obj("Foes", stretch(), image(color=[0.25, 0.18, 0.36, 1], raycastTarget=False), children=[
        obj("Trees", stretch(), image("bg_trees:bg_trees", [0.5, 0.45, 0.6, 1], raycastTarget=False)),
        picture("Soldier", "enemy_soldier:idle_0", (-220, -20), (150, 150)),
        picture("Charger", "enemy_charger:idle_0", (0, -30), (170, 130)),
        picture("Crow", "enemy_crow:up_0", (220, 40), (120, 100)),
    ] + headline("THE INK HORDE", "Soldiers, chargers and crows bar the way."), active=False)
    shop = obj("Shop", stretch(), image(color=[0.2, 0.12, 0.24, 1], raycastTarget=False), children=[
        picture("Coin", "ui_coin:coin_0", (-240, -10), (110, 110)),
        picture("Darts", "items:darts", (-80, -10), (110, 110)),
        picture("Heart", "items:heart_0", (80, -10), (110, 110)),
        picture("God", "items:god", (240, -10), (110, 110)),
    ] + headline("THE SHOP IS OPEN", "Darts, lives and god charms for the coins you find."), active=False)
    return obj("Creatives", at((0.5, 0.5), (0, 20), (800, 400)), children=[worlds, foes, shop])


def full_screen():
    return obj("Full", stretch(), image(color=SHADE), children=[
        obj("Card", at((0.5, 0.5), (0, 0), CARD), image("ui_panel"), children=[
            creatives(),
            label("Kind", "AD", 24, at((0, 1), (28, -26), (600, 32), (0, 0.5)), INK, "Left", bold=True),
            obj("Countdown", at((1, 1), (-40, -30), (52, 52)), image("ui_buttons:button_blank", GOLD), children=[
                label("Seconds", "5", 28, stretch(), INK, bold=True)]),
            button("Close", "Close", [call("Close", "HouseAd")], (0, -240), (240, 56), first=True, back=True),
            button("Skip", "Skip (no reward)", [call("Skip", "HouseAd")], (0, -240), (300, 56), first=True,
                   back=True),
        ]),
    ], active=False)


def banner():
    return obj("Banner", at((0.5, 0), (0, 6), (728, 90), (0.5, 0)), image("ui_panel"), children=[
        picture("Hero", "player:idle_0", (48, 0), (72, 72), anchor=(0, 0.5)),
        label("Text", "INKBLADE: new worlds, new foes!", 24, at((0.5, 0.5), (30, 0), (560, 60)), INK),
        label("Tag", "AD", 16, at((1, 1), (-22, -14), (30, 20)), INK, bold=True),
    ], active=False)


def house_ad():
    return obj("HouseAd", {"type": "UiCanvas", "sortingOrder": 100},
               {"type": "HouseAdPanel", "banner": "HouseAd/Banner", "full": "HouseAd/Full",
                "creatives": "HouseAd/Full/Card/Creatives", "countdownTxt": "HouseAd/Full/Card/Countdown/Seconds",
                "kindTxt": "HouseAd/Full/Card/Kind", "closeButton": "HouseAd/Full/Card/Close",
                "skipButton": "HouseAd/Full/Card/Skip"},
               children=[banner(), full_screen()])


def main():
    ads = obj("Ads", {"type": "AdsManager"}, children=[
        obj("Admob", {"type": "AdmobController", "useBanner": True, "bannerPosition": 1},
            {"type": "HouseAdsNetwork"}),
        obj("Video", {"type": "VideoAdsNetwork"}, {"type": "HouseAdsNetwork"}),
        house_ad(),
    ])
    with open(OUT, "w") as f:
        json.dump(ads, f, indent=1, ensure_ascii=True)
        f.write("\n")


if __name__ == "__main__":
    main()
