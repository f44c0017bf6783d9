#!/usr/bin/env python3
"""Writes the input of a run through a level that runs right all the way and dashes through every beam
and flame jet on the floor (level 7): it reads the hazards from the map, then plays the level headless
and presses "Dash" on the first frame the player stands DASH_AHEAD units before each one (hazards closer
together than a dash is long take one dash). Runs are deterministic, so the input replays exactly. It
stops with a message when two dashes come closer than the dash button's cooldown allows. After changing
the level, run this, then record the replay:

    tools/replays/dash-route.py build/test/inkblade tests/scenarios/level-7.input
    build/test/inkblade --headless --fixed-dt 0.0166667 --seed 1 --level 7 \
        --input tests/scenarios/level-7.input --frames <printed frames> --record tests/replays/level-7.replay
"""
import json, os, shutil, subprocess, sys, tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAME = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build/test/inkblade")
OUT = sys.argv[2] if len(sys.argv) > 2 else "level-7.input"
LEVEL = 7
MAP = os.path.join(ROOT, "assets", "LevelMap", "Final Level", f"Level Map {LEVEL}.tmj")
DT = "0.0166667"
START = 130           # the frame the run starts (the start screen takes 2 s)
DASH_AHEAD = 2.45     # units before a hazard where the dash starts
ONE_DASH = 4          # hazards closer than this take one dash
HOLD = 4              # frames the dash key is held
DASH_FRAMES = 25      # frames a dash takes, and a few more
RUN_STEP = 5.5 / 60 + 0.0005  # the most units the player runs in a frame (a little over)
COOLDOWN_FRAMES = 90  # the dash button's cooldown (1.5 s in assets/scenes/Playing.json)
FLOOR_HAZARDS = {"Hazards/LaserReflect", "Hazards/MirrorBackslash", "Hazards/FlameJet"}
WORK = tempfile.mkdtemp()
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def floor_hazards():
    """The x of each hazard standing on the floor (a bent beam comes down at its second mirror)."""
    with open(MAP) as f:
        level = json.load(f)
    xs = []
    for layer in level["layers"]:
        for o in layer.get("objects", []):
            if o.get("type") in FLOOR_HAZARDS:
                xs.append(o["x"] / level["tilewidth"])
    return sorted(xs)


def dash_targets(xs):
    targets = []
    for x in xs:
        if not targets or x - targets[-1][1] >= ONE_DASH:
            targets.append([x, x])
        else:
            targets[-1][1] = x
    return [first - DASH_AHEAD for first, _ in targets]


def write(path, dashes, end=None):
    with open(path, "w") as f:
        f.write(f"{START} D Right down\n")
        for d in dashes:
            f.write(f"{d} Dash down\n{d + HOLD} Dash up\n")
        if end:
            f.write(f"{end} D Right up\n")


def state_at(dashes, frames):
    path = os.path.join(WORK, "route.input")
    write(path, dashes)
    out = os.path.join(WORK, "state.json")
    save = os.path.join(WORK, "save")  # fresh progress each run, as a replay starts with
    shutil.rmtree(save, ignore_errors=True)
    os.makedirs(save)
    r = subprocess.run([GAME, "--headless", "--fixed-dt", DT, "--seed", "1", "--level", str(LEVEL), "--input", path,
                        "--frames", str(frames), "--state-out", out, "--save-dir", save], cwd=ROOT, env=ENV,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if r.returncode != 0:
        sys.exit(f"run failed at {frames} frames: {r.stderr.decode()[-300:]}")
    with open(out) as f:
        return json.load(f)


def first_frame_at(dashes, x, lo):
    """The first frame after `lo` at which the player stands at x or beyond. Running covers at most
    RUN_STEP a frame, so jumping ahead by the frames the rest of the way takes at that speed never passes
    the frame looked for."""
    frame = lo
    while True:
        state = state_at(dashes, frame)
        at = state["game"]["player"]["position"][0]
        if at >= x:
            return frame
        if state["game"]["state"] not in ("Playing", "Menu"):
            sys.exit(f"the player is {state['game']['state']} at frame {frame}, before x = {x:.2f}")
        frame += max(1, int((x - at) / RUN_STEP))


def main():
    dashes = []
    for x in dash_targets(floor_hazards()):
        frame = first_frame_at(dashes, x, dashes[-1] + DASH_FRAMES if dashes else START)
        if dashes and frame - dashes[-1] < COOLDOWN_FRAMES:
            sys.exit(f"the dash at x = {x:.2f} (frame {frame}) comes {frame - dashes[-1]} frames after the last")
        dashes.append(frame)
    end = dashes[-1] + 60
    while state_at(dashes, end)["game"]["state"] != "Finish":
        end += 60
        if end > dashes[-1] + 1800:
            sys.exit("the run does not reach the flag")
    closest = min(b - a for a, b in zip(dashes, dashes[1:]))
    write(OUT, dashes, end)
    print(f"{len(dashes)} dashes, the closest {closest} frames apart; the flag at frame {end}; wrote {OUT}")


if __name__ == "__main__":
    main()
