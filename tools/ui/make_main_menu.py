#!/usr/bin/env python3
"""Writes the splash, the main menu and the opening story into assets/scenes/ (Splash.json, MainMenu.json,
Story.json).

    python3 tools/ui/make_main_menu.py

Layout is in reference pixels, y up, on a canvas scaled by the screen's height (720 reference pixels
tall; 960 wide on a 4:3 tablet, 1560 on a 19.5:9 phone), so everything that must show stays within 480
pixels of the middle across. Every panel opens with its first choice selected and has a back button, so
it works with the keyboard and a gamepad as well as a pointer and touch.
"""
import json
import os

from make_panels import (DIM, FOCUS, GOLD, INK, WHITE, at, button, call, label, obj, rect, stretch, text, image)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENES = os.path.join(ROOT, "assets", "scenes")

PAPER = [0.97, 0.93, 0.84, 1]
LEVELS_PER_PAGE = 10
PAGES = 3
PAGE_STEP = 1600  # a page's neighbours lie off even the widest screen
COLUMNS = 5


def camera(color):
    return obj("Main Camera", {"type": "Camera", "orthographicSize": 5.625, "backgroundColor": color})


def canvas(components, children):
    return obj("Canvas", {"type": "UiCanvas", "matchWidthOrHeight": 1}, *components, children=children)


def backdrop():
    """The sky, far hills and forest of the levels, behind the menus."""
    return obj("Backdrop", stretch(), children=[
        obj("Sky", stretch(), image("bg_sky", raycastTarget=False)),
        obj("Mountains", rect((0, 0), (1, 0), (0, 150), (0, 300), (0.5, 0.5)), image("bg_mountains", raycastTarget=False)),
        obj("Trees", rect((0, 0), (1, 0), (0, 100), (0, 200), (0.5, 0.5)), image("bg_trees", raycastTarget=False)),
    ])


def title(y, size=104):
    return obj("Title", at((0.5, 1), (0, y), (900, 130)), children=[
        label("Shadow", "INKBLADE", size, rect((0, 0), (1, 1), (5, -5)), INK, bold=True),
        label("Text", "INKBLADE", size, stretch(), WHITE, bold=True),
    ])


def card(name, size, children, pos=(0, 0)):
    return obj(name, at((0.5, 0.5), pos, size), image("ui_panel"), children=children)


def modal(name, size, children, active=False, pos=(0, 0)):
    return obj(name, stretch(), image(color=DIM), children=[card("Card", size, children, pos)], active=active)


def loading_bar(root):
    return [
        obj("Bar", at((0.5, 0), (0, 90), (420, 24)), image(color=[0.2, 0.18, 0.26, 1]),
            {"type": "UiSlider", "fillRect": f"{root}/Bar/Fill", "interactable": False},
            children=[obj("Fill", stretch(), image(color=GOLD))]),
        label("Percent", "", 30, at((0.5, 0), (0, 50), (300, 40))),
    ]


# ---- splash -------------------------------------------------------------------------------------------

def splash():
    return {"objects": [
        camera([0.06, 0.05, 0.1, 1]),
        canvas([{"type": "FlashScene", "sceneLoad": "MainMenu", "delay": 2, "slider": "Splash/Bar",
                 "progressText": "Splash/Percent"}], [
            obj("Splash", stretch(), image(color=[0.06, 0.05, 0.1, 1]), children=[
                obj("Hero", at((0.5, 0.5), (0, 80), (192, 192)), image("player:idle_0", raycastTarget=False)),
                title(-70),
                label("Tagline", "an ink samurai's run", 34, at((0.5, 0.5), (0, -60), (700, 50)), PAPER),
                *loading_bar("Splash"),
            ]),
        ]),
    ]}


# ---- main menu ----------------------------------------------------------------------------------------

def start_menu():
    # Each main button acts once the dart thrown at it has hit (DartButtonUI): an operation on the canvas
    # (empty target) or on the button itself.
    rows = [("Play", "", "OpenWorldChoose", False),
            ("Characters", "", "OpenCharacters", True),
            ("Shop", "", "OpenShop", True),
            ("Settings", "", "OpenSettings", True),
            ("Story", "StartMenu/Buttons/Story", "Open", False),
            ("Quit", "", "ExitGame", False)]
    buttons = []
    for i, (name, target, message, value) in enumerate(rows):
        b = button(name, name, [], (0, 150 - 66 * i), (300, 56), first=(i == 0))
        b["components"].append({"type": "DartButtonUI", "target": target, "message": message, "setValue": value})
        buttons.append(b)
    buttons[4]["components"].append({"type": "OpenScene", "sceneName": "Story"})
    return obj("StartMenu", stretch(), children=[
        title(-110),
        obj("Buttons", at((0.5, 0.5), (0, -40), (320, 420)), children=buttons),  # clear of the banner
        button("Help", "?", [call("ShowHelper", "Canvas")], (-56, 56), (72, 64), anchor=(1, 0)),
    ], active=False)


def slider_row(name, caption, y, down, up):
    return obj(name, at((0.5, 0.5), (0, y), (560, 60)), children=[
        label("Label", caption, 28, at((0, 0.5), (0, 0), (150, 50), (0, 0.5)), INK, "Left"),
        button("Down", "-", [call(down, "Settings")], (180, 0), (56, 52), anchor=(0, 0.5)),
        obj("Slider", at((0, 0.5), (350, 0), (220, 20)), image(color=[0.2, 0.18, 0.26, 1]),
            {"type": "UiSlider", "fillRect": f"Settings/Card/{name}/Slider/Fill"},
            children=[obj("Fill", stretch(), image(color=GOLD))]),
        button("Up", "+", [call(up, "Settings")], (520, 0), (56, 52), anchor=(0, 0.5)),
    ])


def settings():
    panel = modal("Settings", (640, 600), [
        label("Title", "SETTINGS", 48, rect((0, 1), (1, 1), (0, -48), (0, 64)), INK, bold=True),
        slider_row("Music", "Music", 180, "MusicDown", "MusicUp"),
        slider_row("Effects", "Effects", 110, "SoundDown", "SoundUp"),
        button("Sound", None, [call("TurnSound")], (-50, 36), (72, 60), icon="ui_icons:sound_on", first=True),
        button("MusicSwitch", None, [call("TurnMusic")], (50, 36), (72, 60), icon="ui_icons:music_on"),
        button("FullScreen", "Full screen: off", [call("ToggleFullscreen", "Settings")], (0, -30), (360, 54)),
        button("Rate", "Rate the game", [call("OpenStoreLink")], (0, -92), (360, 54)),
        button("Reset", "Erase progress", [call("AskReset", argument=True)], (0, -154), (360, 54)),
        # every Back sits clear of the house-ads banner along the bottom of the screen
        button("Back", "Back", [call("OpenSettings", argument=False)], (0, -220), (240, 54), back=True),
    ])
    panel["components"].append({"type": "SettingsPanel", "musicSlider": "Settings/Card/Music/Slider",
                                "soundSlider": "Settings/Card/Effects/Slider",
                                "fullscreenLabel": "Settings/Card/FullScreen/Label"})
    return panel


def ask_reset():
    return modal("AskReset", (600, 320), [
        label("Title", "Erase all progress?", 40, rect((0, 1), (1, 1), (0, -60), (0, 60)), INK, bold=True),
        label("Detail", "Levels, coins, scrolls and characters\nare lost for good.", 26,
              rect((0, 0.5), (1, 0.5), (0, 10), (-40, 80)), INK),
        button("Keep", "Keep", [call("AskReset", argument=False)], (-130, -100), (220, 60), first=True, back=True),
        button("Erase", "Erase", [call("Reset", "AskReset")], (130, -100), (220, 60)),
    ])


SHOP = "Shop/Card"
ROW_TINT = [0.95, 0.88, 0.7, 1]
# The recharge upgrades take seconds off the touch buttons' cooldowns (RECHARGING in make_panels.py):
# hiding 5 s to 4.5, 4, 3.5; skill A 6 s to 5, 4, 3 (no skill recharges faster than 3 s); the dash 1.5 s to
# 1.25, 1, 0.75 (the game keeps a dash cooldown of at least 0.25 s whatever the power).
UPGRADES = [  # type, caption, prices, powers (each step's power is the whole effect after it)
    ("sword", "Sword", (100, 200, 300), (1, 2, 3)),
    ("dart", "Darts", (100, 200, 300), (1, 2, 3)),
    ("hidingRecharge", "Hiding", (150, 300, 450), (0.5, 1, 1.5)),
    ("skillRecharge", "Skills", (150, 300, 450), (1, 2, 3)),
    ("doggeRecharge", "Dash", (120, 240, 360), (0.25, 0.5, 0.75)),
]
MAX_STEPS = 5  # pips drawn per upgrade row; those past its number of steps are hidden


def price_button(name, actions, price, first=False):
    """A buy button showing a coin and the price (the label named Price)."""
    b = {"type": "UiButton", "onClick": actions, "highlightedColor": FOCUS}
    if first:
        b["selectOnShow"] = True
    return obj(name, at((1, 0.5), (-62, 0), (112, 44)), image("ui_panel"), b, children=[
        obj("Coin", at((0, 0.5), (22, 0), (26, 26)), image("ui_coin:coin_0", raycastTarget=False)),
        label("Price", str(price), 24, at((0, 0.5), (40, 0), (66, 40), (0, 0.5)), INK, "Left", bold=True),
    ])


def shop_row(name, caption, icon, y, stock, buy, parts=(), first=False):
    """A row of the items column: icon, caption, what is held, and a buy button (or `parts` instead)."""
    return obj(name, at((0.5, 0.5), (-225, y), (430, 52)), image("ui_panel", ROW_TINT), children=[
        obj("Icon", at((0, 0.5), (28, 0), (36, 36)), image(icon, raycastTarget=False)),
        label("Name", caption, 22, at((0, 0.5), (54, 0), (146, 44), (0, 0.5)), INK, "Left", bold=True),
        label("Stock", stock, 20, at((0, 0.5), (202, 0), (108, 44), (0, 0.5)), INK, "Left"),
        *([price_button("Buy", buy[0], buy[1], first)] if buy else []), *parts,
    ])


def upgrade_row(i, kind, caption, prices, powers):
    path = f"{SHOP}/Upgrades/{kind}"
    row = obj(kind, at((0.5, 0.5), (225, 180 - i * 74), (430, 66)), image("ui_panel", ROW_TINT),
              {"type": "UpgradeItemUI", "upgradeType": kind, "itemName": caption,
               "itemUpgrade": [{"price": p, "power": w} for p, w in zip(prices, powers)],
               "upgradeDots": [f"{path}/Dots/Pip{n}" for n in range(MAX_STEPS)],
               "dotImageOn": "ui_menu:pip_on", "dotImageOff": "ui_menu:pip_off", "nameTxt": f"{path}/Name",
               "extraTxt": f"{path}/Extra", "coinTxt": f"{path}/Price", "upgradeButton": f"{path}/Up"}, children=[
        label("Name", caption, 24, at((0, 1), (16, -18), (110, 32), (0, 0.5)), INK, "Left", bold=True),
        label("Extra", "+0", 22, at((0, 1), (130, -18), (60, 32), (0, 0.5)), INK, "Left"),
        obj("Dots", at((0, 0), (16, 16), (130, 20), (0, 0.5)), children=[
            obj(f"Pip{n}", at((0, 0.5), (10 + n * 24, 0), (20, 20)), image("ui_menu:pip_off", raycastTarget=False))
            for n in range(MAX_STEPS)]),
        obj("Coin", at((0, 0.5), (214, 0), (26, 26)), image("ui_coin:coin_0", raycastTarget=False)),
        label("Price", str(prices[0]), 24, at((0, 0.5), (232, 0), (70, 40), (0, 0.5)), INK, "Left", bold=True),
        button("Up", "+", [call("Upgrade", path)], (-52, 0), (88, 48), anchor=(1, 0.5)),
    ])
    return row


def shop():
    items = f"{SHOP}/Items"
    item_rows = [  # name, caption, icon, operation
        ("Life", "Life", "ui_heart:heart_full", "BuyLive", "livePriceTxt", None, 10),
        ("Dart", "Dart", "ui_dart:dart", "BuyBullet", "bulletPriceTxt", "bulletTxt", 20),
        ("PowerDart", "Power dart", "dart_power:power_0", "BuyPowerBullet", "powerBulletPriceTxt", "powerBulletTxt",
         30),
        ("God", "God mode", "ui_icons:god", "BuyGodItem", "godPriceTxt", "godItemTxt", 50),
    ]
    shop_items = {"type": "MainMenuShopItems", "boughtSound": "purchase", "normalBtn": f"{items}/Dart/Buy"}
    for name, _, _, _, price_field, stock_field, _ in item_rows:
        shop_items[price_field] = f"{items}/{name}/Buy/Price"
        if stock_field:
            shop_items[stock_field] = f"{items}/{name}/Stock"
    rows = [shop_row(name, caption, icon, 180 - 56 * i, "" if name == "Life" else "Remain: 0",
                     ([call(op, items)], price), first=i == 0)
            for i, (name, caption, icon, op, _, _, price) in enumerate(item_rows)]

    def pack(name, kind, caption, icon, y, price, rewarded):
        path = f"{SHOP}/{name}"
        row = shop_row(name, caption, icon, y, "0", ([call("Buy", path)], price))
        row["components"].append({"type": "ShopItemUI", "itemType": kind, "price": price, "rewarded": rewarded,
                                  "soundRewarded": "purchase", "priceTxt": f"{path}/Buy/Price",
                                  "rewardedTxt": f"{path}/Stock"})
        return row

    video_path = f"{SHOP}/Video"
    video = shop_row("Video", "Free coins", "ui_coin:coin_0", -156, "+0", None, parts=[
        button("Watch", "FREE", [call("Buy", video_path)], (-62, 0), (112, 44), anchor=(1, 0.5)),
        label("Wait", "", 22, at((1, 0.5), (-62, 0), (112, 44)), INK, bold=True),
    ])
    video["components"].append({"type": "ShopItemUI", "itemType": "watchVideo", "rewarded": 50,
                                "soundRewarded": "coin", "watchVideocontainer": f"{video_path}/Watch",
                                "priceTxt": f"{video_path}/Watch/Label", "rewardedTxt": f"{video_path}/Stock",
                                "rewardTimeCountDownTxt": f"{video_path}/Wait"})
    return modal("Shop", (920, 580), [
        label("Title", "SHOP", 48, rect((0, 1), (1, 1), (0, -40), (0, 60)), INK, bold=True),
        label("ItemsTitle", "ITEMS", 28, at((0.5, 0.5), (-225, 226), (430, 36)), INK, bold=True),
        label("UpgradesTitle", "UPGRADES", 28, at((0.5, 0.5), (225, 226), (430, 36)), INK, bold=True),
        obj("Items", stretch(), shop_items, children=rows),
        pack("DartPack", "buyDart", "Darts x5", "ui_dart:dart", -44, 80, 5),
        pack("LifePack", "buyLive", "Lives x3", "ui_heart:heart_full", -100, 25, 3),
        video,
        obj("Upgrades", stretch(), children=[upgrade_row(i, *u) for i, u in enumerate(UPGRADES)]),
        button("Back", "Back", [call("OpenShop", argument=False)], (0, -250), (220, 52), back=True),
    ], pos=(0, 40))


def helper():
    lines = ("Move: A / D, left stick\nJump (twice in the air): Space, A\nSword: J, X    Darts: K, Y\n"
             "Shield: N    Pause: Esc, Start")
    return obj("Help", stretch(), image(color=DIM), children=[card("Card", (640, 400), [
        label("Title", "HOW TO PLAY", 44, rect((0, 1), (1, 1), (0, -50), (0, 60)), INK, bold=True),
        label("Lines", lines, 28, rect((0, 0.5), (1, 0.5), (0, 10), (-60, 200)), INK),
        button("Close", "OK", [call("HideHelper", "Canvas")], (0, -150), (200, 56), first=True, back=True),
    ])])


def character_card(n, name, template, sprite, x, unlocked):
    path = f"Characters/{name}"
    card_obj = obj(name, at((0.5, 0.5), (x, 20), (300, 420)), image("ui_panel"),
                   {"type": "UiButton", "onClick": [call("Pick", path)], "highlightedColor": [1, 0.78, 0.5, 1],
                    "selectOnShow": n == 1},
                   {"type": "MainMenu_ChracterChoose", "characterID": n, "price": 0 if unlocked else 200,
                    "character": template, "unlockDefault": unlocked, "UnlockButton": f"{path}/Unlock",
                    "pricetxt": f"{path}/Unlock/Price", "state": f"{path}/State", "pickSound": "purchase"},
                   children=[
        label("Name", name.upper(), 36, at((0.5, 1), (0, -40), (280, 50)), INK, bold=True),
        obj("Picture", at((0.5, 0.5), (0, 40), (192, 192)), image(sprite, raycastTarget=False)),
        label("State", "Choose", 30, at((0.5, 0), (0, 50), (260, 44)), INK),
        obj("Unlock", at((0.5, 0), (0, 50), (220, 56)), image("ui_panel", [1, 0.9, 0.6, 1], raycastTarget=False),
            children=[
            obj("Coin", at((0.5, 0.5), (-50, 0), (32, 32)), image("ui_coin:coin_0", raycastTarget=False)),
            label("Price", "200", 28, at((0.5, 0.5), (20, 0), (110, 44)), INK, "Left", bold=True),
        ]),
    ])
    return card_obj


def characters():
    return obj("Characters", stretch(), image(color=DIM), children=[
        label("Title", "CHOOSE YOUR FIGHTER", 44, at((0.5, 1), (0, -60), (900, 60)), WHITE, bold=True),
        character_card(1, "Inkblade", "Characters/Inkblade", "player:idle_0", -170, True),
        character_card(2, "Sumi", "Characters/Sumi", "sumi:idle_0", 170, False),
        button("Back", "Back", [call("SetActive", "StartMenu", True), call("SetActive", "Characters", False)],
               (0, -225), (240, 56), back=True),
    ], active=False)


def level_button(n):
    page, index = divmod(n - 1, LEVELS_PER_PAGE)
    row, column = divmod(index, COLUMNS)
    path = f"WorldsChoose/Map/Strip/Page{page + 1}/Level{n}"
    return obj(f"Level{n}", at((0.5, 0.5), ((column - 2) * 150, 70 - row * 170), (112, 112)), image("ui_panel"),
               {"type": "UiButton", "onClick": [call("LoadScene", path)], "highlightedColor": [1, 0.78, 0.5, 1],
                "disabledColor": [0.75, 0.72, 0.7, 1]},
               {"type": "MainMenu_Level", "levelNumber": n, "imgLock": f"{path}/Lock", "imgOpen": f"{path}/Open",
                "imgPass": f"{path}/Pass", "TextLevel": f"{path}/Number", "StarGroup": f"{path}/Stars",
                "Star1": f"{path}/Stars/Star1/Found", "Star2": f"{path}/Stars/Star2/Found",
                "Star3": f"{path}/Stars/Star3/Found", "animated": f"{path}/Glow"}, children=[
        label("Number", str(n), 44, stretch(), INK, bold=True),
        obj("Lock", at((0.5, 0.5), (0, 0), (56, 56)), image("ui_menu:lock", raycastTarget=False)),
        obj("Glow", at((1, 1), (-10, -10), (56, 56)), image("ui_menu:dot", [1, 0.85, 0.2, 0.8], raycastTarget=False),
            {"type": "UiGroup", "alpha": 1, "blocksRaycasts": False}, {"type": "PulseGlow"}),
        obj("Open", at((1, 1), (-10, -10), (36, 36)), image("ui_menu:open", raycastTarget=False)),
        obj("Pass", at((1, 1), (-12, -12), (32, 32)), image("ui_menu:pass", raycastTarget=False)),
        obj("Stars", at((0.5, 0), (0, -20), (120, 36)), children=[
            obj(f"Star{s}", at((0.5, 0.5), ((s - 2) * 38, 0), (34, 34)), image("ui_menu:star_empty", raycastTarget=False),
                children=[obj("Found", stretch(), image("ui_menu:star", raycastTarget=False))])
            for s in (1, 2, 3)]),
    ])


def level_map():
    pages = [obj(f"Page{p + 1}", at((0.5, 0.5), (p * PAGE_STEP, 0), (760, 380)), children=[
        label("Caption", f"Levels {p * LEVELS_PER_PAGE + 1} to {(p + 1) * LEVELS_PER_PAGE}", 30,
              at((0.5, 1), (0, 10), (500, 44)), INK, bold=True),
        *[level_button(n) for n in range(p * LEVELS_PER_PAGE + 1, (p + 1) * LEVELS_PER_PAGE + 1)]])
        for p in range(PAGES)]
    dots = [obj(f"Dot{p + 1}", at((0.5, 0), ((p - 1) * 50, 110), (28, 28)),
                image("ui_menu:dot", [1, 1, 1, 0.5], raycastTarget=False)) for p in range(PAGES)]
    return obj("Map", stretch(), image("menu_map"),
               {"type": "MapControllerUI", "BlockLevel": "WorldsChoose/Map/Strip", "howManyBlocks": PAGES,
                "step": PAGE_STEP, "levelPerBlock": LEVELS_PER_PAGE,
                "Dots": [f"WorldsChoose/Map/Dots/Dot{p + 1}" for p in range(PAGES)], "music": "music_menu",
                "btnNext": "WorldsChoose/Map/Next", "btnPre": "WorldsChoose/Map/Pre",
                "fade": "WorldsChoose/Map/Fade"}, children=[
        label("Title", "WORLD 1  -  THE INK VALLEY", 40, at((0.5, 1), (0, -50), (900, 60)), INK, bold=True),
        obj("Strip", at((0.5, 0.5), (0, 20), (760, 380)), children=pages),
        obj("Dots", stretch(), children=dots),
        button("Pre", None, [call("Pre", "WorldsChoose/Map")], (-430, 20), (72, 96), icon="ui_menu:arrow_left"),
        button("Next", None, [call("Next", "WorldsChoose/Map")], (430, 20), (72, 96), icon="ui_menu:arrow_right"),
        button("Back", "Back", [call("SetActive", "WorldsChoose/Worlds", True),
                                call("SetActive", "WorldsChoose/Map", False)], (-340, -210), (200, 56), back=True),
        obj("Fade", stretch(), image(color=[0, 0, 0, 1], raycastTarget=False),
            {"type": "UiGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False}),
    ], active=False)


def world_button(n, name, x):
    path = f"WorldsChoose/Worlds/World{n}"
    return obj(f"World{n}", at((0.5, 0.5), (x, 0), (320, 240)), image("ui_panel"),
               {"type": "UiButton", "highlightedColor": [1, 0.78, 0.5, 1], "selectOnShow": n == 1,
                "onClick": [call("SetActive", "WorldsChoose/Map", True),
                            call("SetActive", "WorldsChoose/Worlds", False)]},
               {"type": "MainMenu_World", "worldNumber": n, "Locked": f"{path}/Locked"}, children=[
        obj("Picture", rect((0, 0), (1, 1), (0, 16), (-32, -80)), image("menu_map", raycastTarget=False)),
        label("Name", name, 30, at((0.5, 0), (0, 30), (300, 44)), INK, bold=True),
        obj("Locked", rect((0, 0), (1, 1)), image(color=[0.1, 0.08, 0.14, 0.6], raycastTarget=False), children=[
            obj("Lock", at((0.5, 0.5), (0, 16), (80, 80)), image("ui_menu:lock", raycastTarget=False))]),
    ])


def worlds_choose():
    return obj("WorldsChoose", stretch(), children=[
        obj("Worlds", stretch(), image(color=DIM), children=[
            label("Title", "CHOOSE A WORLD", 48, at((0.5, 1), (0, -70), (900, 64)), WHITE, bold=True),
            world_button(1, "1  Ink Valley", -180),
            world_button(2, "2  Paper Peaks", 180),
            button("Back", "Back", [call("OpenStartMenu")], (0, -225), (240, 56), back=True),
        ]),
        level_map(),
    ], active=False)


def coins():
    return obj("Coins", at((0, 1), (28, -44), (200, 48), (0, 0.5)), {"type": "MainMenuUpdateCoins",
                                                                     "coins": "Coins/Count"}, children=[
        obj("Icon", at((0, 0.5), (0, 0), (40, 40), (0, 0.5)), image("ui_coin:coin_0", raycastTarget=False)),
        obj("Count", at((0, 0.5), (50, 0), (150, 44), (0, 0.5)), text("0", 32, WHITE, "Left", bold=True)),
    ])


def loading_screen():
    return obj("Loading", stretch(), image(color=[0.06, 0.05, 0.1, 1]), children=[
        label("Label", "LOADING", 48, at((0.5, 0.5), (0, 60), (560, 60))),
        obj("Bar", at((0.5, 0.5), (0, 0), (420, 24)), image(color=[0.2, 0.18, 0.26, 1]),
            {"type": "UiSlider", "fillRect": "Loading/Bar/Fill", "interactable": False},
            children=[obj("Fill", stretch(), image(color=GOLD))]),
        label("Percent", "0%", 30, at((0.5, 0.5), (0, -50), (560, 40))),
    ], active=False)


def not_enough_coins():
    return obj("NotEnoughCoins", stretch(), {"type": "NotEnoughCoins", "Panel": "NotEnoughCoins/Panel"}, children=[
        modal("Panel", (480, 280), [
            label("Title", "Not enough coins", 40, rect((0, 0.5), (1, 0.5), (0, 50), (0, 60)), INK, bold=True),
            button("Close", "OK", [call("Close", "NotEnoughCoins")], (0, -60), first=True, back=True),
        ], active=True)])


def main_menu():
    home = {"type": "MainMenuHomeScene", "StartMenu": "StartMenu", "WorldsChoose": "WorldsChoose",
            "LoadingScreen": "Loading", "Shop": "Shop", "Settings": "Settings", "AskResetPanel": "AskReset",
            "Characters": "Characters",
            "soundImage": "Settings/Card/Sound/Icon", "musicImage": "Settings/Card/MusicSwitch/Icon",
            "soundImageOn": "ui_icons:sound_on", "soundImageOff": "ui_icons:sound_off",
            "musicImageOn": "ui_icons:music_on", "musicImageOff": "ui_icons:music_off",
            "slider": "Loading/Bar", "progressText": "Loading/Percent"}
    reset = ask_reset()
    reset["components"].append({"type": "ResetData"})
    return {"objects": [
        camera([0.62, 0.85, 0.94, 1]),
        canvas([home, {"type": "MainMenuHelper", "Helper": "Help"}, {"type": "ScriptedMenuNavigation"},
                {"type": "DartButtonManager", "dartUiFx": "GUI/DartChooseUiFx"}], [
            backdrop(), coins(), start_menu(), characters(), worlds_choose(), shop(), settings(), reset,
            helper(), not_enough_coins(), loading_screen()]),
        obj("SoundManager", {"type": "SoundManager", "beginSoundInMainMenu": "checkpoint", "soundClick": "button_click",
                             "soundPurchased": "purchase", "soundUpgrade": "upgrade",
                             "soundNotEnoughCoin": "not_enough_coins",
                             "musicsMenu": "music_menu", "musicWorldChoose": "music_menu",
                             "musicsGame": "music_menu"}),
    ]}


# ---- story --------------------------------------------------------------------------------------------

PAGES_OF_STORY = [
    ("The valley was drawn in a single breath of ink.", [("Sky", "bg_sky"), ("Hills", "menu_map")]),
    ("One night the ink spilled, and shadows crawled out of it.", [("Night", None)]),
    ("A small samurai picked up a brush-sharp blade.", [("Hero", "player:idle_0")]),
    ("Find the three hidden scrolls of every level, and the valley may be written again.",
     [("Scroll", "ui_icons:scroll")]),
]


def story_page(i, pictures):
    parts = []
    for name, sprite in pictures:
        if sprite is None:
            parts.append(obj(name, stretch(), image(color=[0.08, 0.06, 0.14, 1], raycastTarget=False)))
        elif ":" in sprite:
            parts.append(obj(name, at((0.5, 0.5), (0, 70), (260, 260)), image(sprite, raycastTarget=False)))
        else:
            parts.append(obj(name, stretch(), image(sprite, raycastTarget=False)))
    return obj(f"Page{i + 1}", stretch(), children=parts, active=False)


def story():
    pages = [story_page(i, pictures) for i, (_, pictures) in enumerate(PAGES_OF_STORY)]
    datas = [{"message": message, "sceneLengthTime": 4, "activeObj": f"Pages/Page{i + 1}"}
             for i, (message, _) in enumerate(PAGES_OF_STORY)]
    comic = {"type": "StoryComic", "textTyper": "Caption/Text", "textObj": "Caption", "delay": 1,
             "nextSceneName": "MainMenu", "LoadingObj": "Loading", "backgroundMusic": "music_menu",
             "sceneDatas": datas, "slider": "Loading/Bar", "progressText": "Loading/Percent"}
    return {"objects": [
        camera([0.06, 0.05, 0.1, 1]),
        canvas([comic, {"type": "ScriptedMenuNavigation"}], [
            obj("Pages", stretch(), image(color=[0.06, 0.05, 0.1, 1], raycastTarget=False), children=pages),
            obj("Caption", rect((0, 0), (1, 0), (0, 110), (-120, 130)), image("ui_panel"), children=[
                obj("Text", rect((0, 0), (1, 1), (0, 0), (-60, -30)), text("", 32, INK),
                    {"type": "TextTyper", "letterPause": 0.03, "typeSound1": "type_tick_a",
                     "typeSound2": "type_tick_b"})]),
            button("Skip", "Skip", [call("Skip")], (-110, -50), (180, 56), anchor=(1, 1), first=True, back=True),
            obj("BlackScreen", stretch(), image(color=[0, 0, 0, 1], raycastTarget=False),
                {"type": "UiGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False},
                {"type": "BlackScreenUI"}),
            loading_screen(),
        ]),
        obj("SoundManager", {"type": "SoundManager", "soundClick": "button_click", "musicsGame": "music_menu"}),
    ]}


def write(name, scene):
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=True)
        f.write("\n")


def main():
    write("Splash", splash())
    write("MainMenu", main_menu())
    write("Story", story())


if __name__ == "__main__":
    main()
