#!/usr/bin/env python3
"""Writes tests/fixtures/levels/dialogue.tmj: one stretch of ground with each way the game talks.

    python3 tools/levels/make_dialogue_fixture.py

From the start: a conversation as the level opens, a talking elder (press down near him), a sign that
teaches the jump, a sign that reveals the dash button, a sign handing out darts, a tutorial picture and the
flag.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import strip  # noqa: E402

W, H, T = 64, 14, 32
FLOOR = 3  # world y of the floor's top


def main():
    m = strip.Strip(W, H, T)
    m.walled_floor(FLOOR)
    obj = m.obj

    m.start_and_camera(2.5, FLOOR)
    obj("Opening", "Dialogue/ConversationZone", 3.5, FLOOR, 2, 4,
        props={"DialogUITrigger.dialogueFile": "level1", "DialogUITrigger.conversation": "opening"})
    obj("Elder", "Dialogue/TalkingCharacter", 12.5, FLOOR, props=
        {"TalkingGuySimple.dialogueFile": "level1", "TalkingGuySimple.lines": "elder"})
    obj("JumpSign", "Dialogue/InformationSign", 20.5, FLOOR, props={"InformationSign.activeButton": "Jump"})
    obj("DashSign", "Dialogue/InformationSign", 28.5, FLOOR, props={"InformationSign.activeButton": "Dash"})
    obj("DartsSign", "Dialogue/InformationSign", 36.5, FLOOR,
        props={"InformationSign.spawnItem": "true", "InformationSign.item": "Items/Darts"})
    obj("Tutorial", "Dialogue/TutorialFlag", 46.5, FLOOR, 1, 3)
    obj("Finish", "Level/FinishFlag", 60.5, FLOOR, 1, 3)

    m.write("dialogue.tmj")


if __name__ == "__main__":
    main()
