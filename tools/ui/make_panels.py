#!/usr/bin/env python3
"""Writes the in-level interface (heads-up display and panels) into assets/scenes/Playing.json.

    python3 tools/ui/make_panels.py

The canvas object "Canvas" keeps its components and its "Controller" (the touch buttons); every other
child is written here. Layout is in reference pixels (1280x720), y up, and anchored so that it reads on
16:9, 4:3 and 19.5:9 screens: the HUD hugs the top corners and the centre, and the panels' cards stay
above the touch buttons (which reach 190 px up from the bottom).
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENE = os.path.join(ROOT, "assets", "scenes", "Playing.json")

INK = [0.12, 0.1, 0.16, 1]
WHITE = [1, 1, 1, 1]
GOLD = [1, 0.85, 0.2, 1]
DIM = [0.06, 0.05, 0.1, 0.7]
FOCUS = [1, 0.78, 0.5, 1]  # the selected button's tint
CARD_Y = 80          # cards sit this far above the middle, clear of the touch buttons
CARD_H = 420


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def at(anchor, pos, size, pivot=(0.5, 0.5)):
    return rect(anchor, anchor, pos, size, pivot)


def stretch():
    return rect((0, 0), (1, 1))


def obj(name, *components, children=None, active=True):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(s, size, color=WHITE, align="Center", bold=False):
    t = {"type": "UiText", "text": s, "fontSize": size, "color": color, "horizontalAlign": align,
         "verticalAlign": "Middle"}
    if bold:
        t["bold"] = True
    return t


def image(sprite=None, color=WHITE, **extra):
    i = {"type": "UiImage", "color": color}
    if sprite:
        i["sprite"] = sprite
    i.update(extra)
    return i


def label(name, s, size, layout, color=WHITE, align="Center", bold=False):
    return obj(name, layout, text(s, size, color, align, bold))


def button(name, caption, actions, pos, size=(280, 64), navigable=True, anchor=(0.5, 0.5), icon=None,
           first=False, back=False):
    """A framed button; `first` takes the keyboard and gamepad selection when the panel shows, `back` is
    pressed by Backspace and the gamepad's east button."""
    b = {"type": "UiButton", "onClick": actions, "highlightedColor": FOCUS}
    if not navigable:
        b["navigable"] = False
    if first:
        b["selectOnShow"] = True
    if back:
        b["cancel"] = True
    children = []
    if icon:
        children.append(obj("Icon", at((0.5, 0.5), (0, 0), (40, 40)), image(icon, raycastTarget=False)))
    if caption:
        children.append(obj("Label", stretch(), text(caption, 28, INK)))
    return obj(name, at(anchor, pos, size), image("ui_panel"), b, children=children)


def call(operation, target="Canvas", argument=None):
    a = {"target": target, "operation": operation}
    if argument is not None:
        a["argument"] = argument
    return a


def card(width, children, height=CARD_H):
    return obj("Card", at((0.5, 0.5), (0, CARD_Y), (width, height)), image("ui_panel"), children=children)


def panel(name, extra_components, card_children, width=560, active=False, height=CARD_H):
    return obj(name, stretch(), image(color=DIM), *extra_components,
               children=[card(width, card_children, height)], active=active)


def counter(name, icon, x, value, width=70):
    """An icon and a number beside it on one line; `width` leaves room for the longest number expected."""
    count = text(value, 28, WHITE, "Left")
    count["wrap"] = False
    return obj(name, at((0, 1), (x, -84), (width + 40, 44), (0, 0.5)), children=[
        obj("Icon", at((0, 0.5), (0, 0), (36, 36), (0, 0.5)), image(icon, raycastTarget=False)),
        obj("Count", at((0, 0.5), (44, 0), (width, 40), (0, 0.5)), count),
    ])


def boss_bar():
    """The boss's health bar, hidden until a boss fight starts: its face and a bar scaled to its health."""
    return obj("BossBar", at((0.5, 1), (0, -110), (520, 48)), {"type": "UiGroup", "alpha": 0},
               {"type": "BossHealthbar", "bossIcon": "GUI/BossBar/Icon", "forceGroundSprite": "GUI/BossBar/Back/Fill"},
               children=[
        obj("Back", at((0, 0.5), (52, 0), (460, 26), (0, 0.5)), image(color=[0.1, 0.08, 0.14, 0.85]),
            children=[obj("Fill", rect((0, 0), (1, 1), (4, 0), (-8, -8), (0, 0.5)),
                          image(color=[0.54, 0.35, 0.88, 1]))]),
        obj("Icon", at((0, 0.5), (0, 0), (48, 48), (0, 0.5)), image("boss_fx:icon", raycastTarget=False)),
    ])


def hud():
    slots = [obj(f"Scroll{n}", at((0.5, 0.5), (x, 0), (44, 44)), image("ui_icons:scroll_empty"))
             for n, x in ((1, -56), (2, 0), (3, 56))]
    return obj("GUI", stretch(),
               {"type": "Menu_GUI", "coinText": "GUI/Coins/Count", "liveTxt": "GUI/Lives/Count",
                "dartTxt": "GUI/Darts/Count", "scrollGroup": "GUI/Scrolls",
                "scroll1Anim": "GUI/Scrolls/Scroll1", "scroll2Anim": "GUI/Scrolls/Scroll2",
                "scroll3Anim": "GUI/Scrolls/Scroll3", "scrollFoundSprite": "ui_icons:scroll"},
               {"type": "HealthBar", "forceGroundSprite": "GUI/Health/Fill"},
               {"type": "GodActiveUI", "godLeftTxt": "GUI/God/Count", "godBtn": "GUI/God"},
               {"type": "DashEnergyBar", "bar": "GUI/DashEnergy", "fill": "GUI/DashEnergy/Fill"},
               children=[
        obj("Health", at((0, 1), (28, -30), (260, 30), (0, 1)), image(color=[0.1, 0.08, 0.14, 0.85]),
            children=[obj("Fill", rect((0, 0), (1, 1), (4, 0), (-8, -8), (0, 0.5)),
                          image(color=[0.93, 0.23, 0.31, 1]))]),
        obj("DashEnergy", at((0, 1), (298, -38), (90, 14), (0, 1)), image(color=[0.1, 0.08, 0.14, 0.85]),
            children=[obj("Fill", rect((0, 0), (1, 1), (3, 0), (-6, -6), (0, 0.5)),
                          image(color=[0.54, 0.91, 1, 1]))]),
        counter("Lives", "ui_heart:heart_full", 28, "3", width=50),
        counter("Coins", "ui_coin:coin_0", 128, "0", width=110),  # saved coins run to six figures
        counter("Darts", "ui_dart:dart", 288, "0"),
        obj("Scrolls", at((0.5, 1), (0, -46), (170, 52)), children=slots),
        boss_bar(),
        obj("Key", at((1, 1), (-144, -52), (48, 48)), image("ui_icons:key_empty"),
            {"type": "KeyUI", "heldSprite": "ui_icons:key", "emptySprite": "ui_icons:key_empty"}),
        button("PauseButton", "II", [call("Pause")], (-56, -52), (72, 72), navigable=False, anchor=(1, 1)),
        obj("God", at((1, 1), (-56, -140), (72, 72)), image("ui_panel"),
            {"type": "UiButton", "navigable": False, "onClick": [call("Active", "GUI")]},
            children=[obj("Icon", at((0.5, 0.5), (0, 4), (44, 44)), image("ui_icons:god", raycastTarget=False)),
                      obj("Count", at((1, 0), (-8, 12), (40, 24), (1, 0.5)), text("0", 20, INK, "Right"))],
            active=False),
        # Ends the hiding: where the hide button is, shown only while the other touch buttons are hidden.
        obj("HideOff", rect((0, 0), (0, 0), (56, 350), (76, 76)), image("ui_buttons:button_blank"),
            {"type": "OnScreenButton", "downOperation": "SkillActionHideOff"},
            children=[obj("Label", stretch(), text("H", 30, WHITE))], active=False),
    ])


def pause():
    return panel("Pause", [], [
        label("Title", "PAUSED", 56, rect((0, 1), (1, 1), (0, -60), (0, 80)), INK, bold=True),
        button("Resume", "Resume", [call("Pause")], (0, 60), first=True, back=True),
        button("Restart", "Restart", [call("RestartGame")], (0, -16)),
        button("Quit", "Quit", [call("QuitGame")], (0, -92)),
        button("Sound", None, [call("TurnSound")], (-50, -164), (72, 64), icon="ui_icons:sound_on"),
        button("Music", None, [call("TurnMusic")], (50, -164), (72, 64), icon="ui_icons:music_on"),
    ])


def save_me():
    return panel("SaveMe", [{"type": "Menu_AskSaveMe", "timerTxt": "SaveMe/Card/Timer/Seconds",
                             "timerImage": "SaveMe/Card/Timer/Ring", "rewardedLiveTxt": "SaveMe/Card/Reward/Count",
                             "btnSaveByCoin": "SaveMe/Card/ByCoin", "btnWatchVideoAd": "SaveMe/Card/ByVideo"}], [
        label("Title", "CONTINUE?", 52, rect((0, 1), (1, 1), (0, -56), (0, 70)), INK, bold=True),
        obj("Timer", at((0.5, 0.5), (-110, 30), (120, 120)), children=[
            obj("Ring", stretch(), image("ui_buttons:button_blank", [0.93, 0.23, 0.31, 1], fillMethod="Radial360",
                                         fillOrigin=2)),
            obj("Face", rect((0, 0), (1, 1), (0, 0), (-34, -34)), image("ui_buttons:button_blank", [1, 0.83, 0.66, 1])),
            label("Seconds", "3", 44, stretch(), INK, bold=True),
        ]),
        obj("Reward", at((0.5, 0.5), (80, 30), (200, 60)), children=[
            obj("Icon", at((0, 0.5), (0, 0), (48, 48), (0, 0.5)), image("ui_heart:heart_full")),
            label("Count", "+3", 40, at((0, 0.5), (60, 0), (130, 50), (0, 0.5)), INK, "Left", bold=True),
        ]),
        button("ByCoin", "100", [call("SaveByCoin", "SaveMe")], (-120, -110), (220, 64), first=True),
        button("ByVideo", "Watch video", [call("WatchVideoAd", "SaveMe")], (120, -110), (220, 64)),
        obj("CoinIcon", at((0.5, 0.5), (-185, -110), (32, 32)), image("ui_coin:coin_0", raycastTarget=False)),
    ])


def game_over():
    return panel("GameOver", [{"type": "Menu_Gameover", "attemptTxt": "GameOver/Card/Attempt"}], [
        label("Title", "GAME OVER", 60, rect((0, 1), (1, 1), (0, -80), (0, 90)), INK, bold=True),
        label("Attempt", "Attempt: 1", 32, rect((0, 0.5), (1, 0.5), (0, 10), (0, 50)), INK),
        button("TryAgain", "Try again", [call("TryAgain", "GameOver")], (0, -80), first=True),
    ])


def add_skip_level_offer(game_over_panel):
    """The game-over panel's "skip this level" button, paid by watching a rewarded video."""
    game_over_panel["components"].append({"type": "WatchAdToFinishLevel", "buttonVideo": "GameOver/Card/SkipLevel"})
    card = game_over_panel["children"][0]
    card["children"].append(button("SkipLevel", "Skip level (video)", [call("WatchAd", "GameOver")], (0, -156),
                                   (320, 60)))
    return game_over_panel


def game_finish():
    slots = []
    for n, x in ((1, -90), (2, 0), (3, 90)):
        slots.append(obj(f"Slot{n}", at((0.5, 0.5), (x, 0), (72, 72)), image("ui_icons:scroll_empty"),
                         children=[obj(f"Scroll{n}", stretch(), image("ui_icons:scroll"))]))
    return panel("GameFinish", [{"type": "Menu_Gamefinish", "Buttons": "GameFinish/Card/Buttons",
                                 "ScrollHolder": "GameFinish/Card/Scrolls", "BossHolder": "GameFinish/Card/Boss",
                                 "scroll1": "GameFinish/Card/Scrolls/Slot1/Scroll1",
                                 "scroll2": "GameFinish/Card/Scrolls/Slot2/Scroll2",
                                 "scroll3": "GameFinish/Card/Scrolls/Slot3/Scroll3",
                                 "soundScroll1": "scroll_reveal_1", "soundScroll2": "scroll_reveal_2",
                                 "soundScroll3": "scroll_reveal_3"}], [
        label("Title", "LEVEL CLEARED", 52, rect((0, 1), (1, 1), (0, -60), (0, 80)), INK, bold=True),
        obj("Scrolls", at((0.5, 0.5), (0, 40), (300, 90)), children=slots),
        obj("Boss", at((0.5, 0.5), (0, 40), (400, 90)), text("BOSS DEFEATED", 40, [0.61, 0.12, 0.25, 1]),
            active=False),
        obj("Buttons", at((0.5, 0.5), (0, -100), (520, 80)), children=[
            button("Replay", "Replay", [call("RestartGame")], (-125, 0), (230, 64)),
            button("Next", "Next level", [call("NextLevel")], (125, 0), (230, 64), first=True),
        ]),
    ])


def loading():
    return obj("Loading", stretch(), image(color=[0.06, 0.05, 0.1, 1]), children=[
        label("Label", "LOADING", 48, at((0.5, 0.5), (0, 60), (560, 60))),
        obj("Bar", at((0.5, 0.5), (0, 0), (420, 24)), image(color=[0.2, 0.18, 0.26, 1]),
            {"type": "UiSlider", "fillRect": "Loading/Bar/Fill", "interactable": False}, children=[
            obj("Fill", stretch(), image(color=GOLD))]),
        label("Percent", "0%", 30, at((0.5, 0.5), (0, -50), (560, 40))),
    ], active=False)


def not_enough_coins():
    return obj("NotEnoughCoins", stretch(), {"type": "NotEnoughCoins", "Panel": "NotEnoughCoins/Panel"}, children=[
        panel("Panel", [], [
            label("Title", "Not enough coins", 40, rect((0, 0.5), (1, 0.5), (0, 50), (0, 60)), INK, bold=True),
            button("Close", "OK", [call("Close", "NotEnoughCoins")], (0, -60), first=True, back=True),
        ], width=480, height=280, active=True)])


def black_screen():
    return obj("BlackScreen", stretch(), image(color=[0, 0, 0, 1], raycastTarget=False),
               {"type": "UiGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False},
               {"type": "BlackScreenUI"})


def add_home_buttons(panels):
    """The way back to the main menu from the pause, game-over and level-finished panels."""
    home = {"Pause": ((-170, -164), (130, 64)), "GameOver": ((0, -150), (280, 64)),
            "GameFinish": ((0, -172), (280, 60))}
    for panel in panels:
        if panel["name"] in home:
            pos, size = home[panel["name"]]
            caption = "Menu" if panel["name"] == "Pause" else "Main menu"
            panel["children"][0]["children"].append(button("Home", caption, [call("HomeScene")], pos, size))


# ---- conversations and tutorial pictures ----
DIALOGUE_CARD_Y = -24  # the card hangs from the top, where the HUD was (it hides during a talk)
PORTRAIT = 170


def text_box(name, align):
    return obj(name, rect((0, 0), (1, 1), (0, 26), (-2 * PORTRAIT - 70, -96)),
               text("", 26, INK, align), {"type": "TextTyper", "letterPause": 0.02, "typeSound1": "type_tick_a", "typeSound2": "type_tick_b"}, active=False)


# An input script (and a replay) reaches a panel by the game's action names while the panel shows: "Jump"
# presses its first button (Next, OK), "Pause" its back button (Skip, OK). Play never hears them there.
SCRIPTED = {"type": "ScriptedMenuNavigation"}


def dialogue():
    """The conversation panel: a portrait on each side, the speaker's typed line between them, Next
    (Enter, the gamepad's south button) and Skip (Backspace, east)."""
    return obj("Dialogue", stretch(),
               {"type": "DialogManager", "Panel": "Dialogue/Panel", "Container": "Dialogue/Panel/Card",
                "leftIconImage": "Dialogue/Panel/Card/LeftIcon", "rightIconImage": "Dialogue/Panel/Card/RightIcon",
                "LeftDialog": "Dialogue/Panel/Card/LeftBox", "RightDialog": "Dialogue/Panel/Card/RightBox",
                "colorNoTalk": [0.45, 0.45, 0.5, 1]},
               children=[obj("Panel", stretch(), SCRIPTED, children=[
                   obj("Card", rect((0, 1), (1, 1), (0, DIALOGUE_CARD_Y), (-60, 250), (0.5, 1)), image("ui_panel"),
                       children=[
                       obj("LeftIcon", at((0, 0.5), (20, 0), (PORTRAIT, PORTRAIT), (0, 0.5)), image("portraits:hero")),
                       obj("RightIcon", at((1, 0.5), (-20, 0), (PORTRAIT, PORTRAIT), (1, 0.5)),
                           image("portraits:elder")),
                       text_box("LeftBox", "Left"),
                       text_box("RightBox", "Right"),
                       button("Skip", "Skip", [call("Skip", "Dialogue")], (-80, 36), (140, 48), anchor=(0.5, 0),
                              back=True),
                       button("Next", "Next", [call("Next", "Dialogue")], (80, 36), (140, 48), anchor=(0.5, 0),
                              first=True),
                   ])], active=False)])


def tutorial():
    """A picture of a control; the game stands still until OK."""
    return obj("Tutorial", stretch(), {"type": "Tutorial", "Panel": "Tutorial/Panel",
                                       "ImageTut": "Tutorial/Panel/Card/Picture", "sound": "panel_open"},
               children=[panel("Panel", [SCRIPTED], [
                   obj("Picture", at((0.5, 0.5), (0, 40), (432, 288)), image("sign_hints:keys_jump")),
                   button("Close", "OK", [call("Close", "Tutorial")], (0, -160), first=True, back=True),
               ], height=440, active=False)])


# The touch buttons that recharge: the component that presses them (by touch and by their key), how long
# they take, and what they read. The dash stays lively; the skills wait longer (the shop's recharge
# upgrades shorten each, see tools/ui/make_main_menu.py).
RECHARGING = {
    "Skills/Dash": {"type": "CooldownBtn", "coolDown": 1.5},
    "Skills/SkillA": {"type": "CoolDownSkillButton", "skillAction": "A", "coolDown": 6},
    "Skills/Hide": {"type": "CoolDownSkillButton", "skillAction": "Hide", "coolDown": 5},
    "ActionButtons/Throw": {"type": "BtnDartUI", "timeMakeNewDart": 3, "dartTxt": "Controller/ActionButtons/Throw/Count"},
}


def cooldown_ring():
    """The gold ring over a recharging button, filled clockwise from the top as it recharges."""
    return obj("Ring", stretch(), image("ui_buttons:cooldown_ring", raycastTarget=False, fillMethod="Radial360",
                                        fillOrigin=2))


def add_cooldown_rings(controller):
    """Gives the recharging touch buttons their component, their ring and (the dart button) the count of
    darts; the button dims while it recharges. Running it again changes nothing."""
    for path, press in RECHARGING.items():
        button = controller
        for name in path.split("/"):
            button = next(c for c in button["children"] if c["name"] == name)
        kept = [c for c in button["components"] if c["type"] in ("UiRect", "UiImage")]
        button["components"] = kept + [{"type": "UiGroup"}, {"type": "UiButton", "navigable": False}, press]
        children = [c for c in button.get("children", []) if c["name"] not in ("Ring", "Count")]
        children.append(cooldown_ring())
        if press["type"] == "BtnDartUI":
            children.append(label("Count", "", 22, at((1, 0), (-14, 14), (36, 28)), WHITE, bold=True))
        button["children"] = children


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
    controller = next(c for c in canvas["children"] if c["name"] == "Controller")
    add_cooldown_rings(controller)
    start = next(c for c in canvas["children"] if c["name"] == "StartMenu")
    for c in canvas["components"]:
        if c["type"] == "MenuManager":
            c.update({"soundImage": "Pause/Card/Sound/Icon", "musicImage": "Pause/Card/Music/Icon",
                      "soundImageOn": "ui_icons:sound_on", "soundImageOff": "ui_icons:sound_off",
                      "musicImageOn": "ui_icons:music_on", "musicImageOff": "ui_icons:music_off",
                      "slider": "Loading/Bar", "progressText": "Loading/Percent", "soundPanel": "panel_open"})
    canvas["components"] = [c for c in canvas["components"] if c["type"] != "FloatingTextManager"]
    canvas["components"].append({"type": "FloatingTextManager", "FloatingText": "GUI/FloatingText"})
    canvas["children"] = [hud(), controller, start, pause(), save_me(), add_skip_level_offer(game_over()), game_finish(),
                          loading(), not_enough_coins(), dialogue(), tutorial(), black_screen()]
    add_home_buttons(canvas["children"])
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=True)
        f.write("\n")


if __name__ == "__main__":
    main()
