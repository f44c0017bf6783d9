#!/usr/bin/env python3
"""Plays the boss arena (level 10) in steps of a tenth of a second and writes the input of a run that
beats the boss: it reads the end state after each step (boss, attack under way, player) and decides the
next step's keys, like a player who watches the fight. Runs are deterministic, so the input replays
exactly. After tuning the boss, run this, then record the replay:

    tools/replays/boss-route.py build/test/inkblade /tmp/boss.input
    build/test/inkblade --headless --fixed-dt 0.016666 --seed 1 --level 10 --input /tmp/boss.input \
        --frames <printed frames + 40> --record tests/replays/level-10.replay"""
import json, os, subprocess, sys, tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAME = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build/test/inkblade")
OUT = sys.argv[2] if len(sys.argv) > 2 else "boss.input"
WORK = tempfile.mkdtemp()
env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
events=[]; held=set()
def press(f,a):
    if a not in held: events.append((f+1,a,"down")); held.add(a)
def release(f,a):
    if a in held: events.append((f,a,"up")); held.discard(a)
def write(path):
    with open(path,"w") as fh:
        for f,a,s in sorted(events, key=lambda e: e[0]): fh.write(f"{f} {a} {s}\n")
def run(frames):
    write(os.path.join(WORK, "cur.input"))
    r = subprocess.run([GAME,"--headless","--fixed-dt","0.016666","--seed","1","--level","10",
                    "--input",os.path.join(WORK, "cur.input"),"--frames",str(frames),"--state-out",os.path.join(WORK, "s.json")],
                   cwd=ROOT,env=env,stdout=subprocess.DEVNULL,stderr=subprocess.PIPE)
    if r.returncode != 0: print("run failed", frames, r.stderr[-300:]); sys.exit(1)
    return json.load(open(os.path.join(WORK, "s.json")))
press(30,"D Right")
F=560; release(F,"D Right")
STEP=6
slashes=0; retreat_until=0; t_jump=0
DANGER={"FlyingAttack","SuperAttack","FallingObjAttack","Boomerang","TornadoAttack","ThrowStone","FlyingSpreadBullet","FlyingThrow"}
while F<9000:
    s=run(F)
    g=s["game"]; st=g.get("state"); p=g["player"]; bs=s["boss"]["bosses"]
    if st!="Playing" or not bs:
        print("end", F, st, bs and bs[0]["health"]); break
    b=bs[0]; px,py=p["position"]; bx,by=b["position"]; att=b.get("attack","None")
    dx=bx-px; toward="D Right" if dx>0 else "D Left"; away="D Left" if dx>0 else "D Right"
    if F%120<STEP: print(F, "hp",p["health"],"boss",b["health"],att,round(dx,1), round(px,1))
    nf=F+STEP
    # every decision starts from no movement key held (the game's view and ours can never drift apart)
    for k in ("D Left","D Right"):
        events.append((F,k,"up")); held.discard(k)
    melee=b.get("isMeleeAttacking",False)
    adx=abs(dx)
    if att in DANGER or b["isDoingOtherAttacking"]:
        # keep moving so flames and drops miss, away from the boss, turning at the arena's ends
        release(F,toward); release(F,away)
        if px<32: press(F,"D Right")
        elif px>65: press(F,"D Left")
        elif adx<4: press(F,away)
        else:
            press(F,away) if (F//60)%2==0 else press(F,toward)
        if att in ("TornadoAttack","Boomerang","FlyingSpreadBullet","ThrowStone") and (F//STEP)%5==0:
            events.append((F,"Jump","down")); events.append((F+10,"Jump","up"))
    elif melee or F<retreat_until:
        if melee and F>=retreat_until: retreat_until=F+30
        release(F,toward); press(F,away)
        if (px<31.5 and dx<0) or (px>65.5 and dx>0):
            # cornered: jump over
            release(F,away); press(F,toward); events.append((F,"Jump","down")); events.append((F+14,"Jump","up"))
    elif adx>1.95:
        release(F,away); press(F,toward)
    else:
        release(F,"D Left"); release(F,"D Right")
        if (dx>0)!=p["isFacingRight"]:
            events.append((F,toward,"down")); events.append((F+1,toward,"up"))
        events.append((F+2,"Melee","down")); events.append((F+5,"Melee","up"))
    F=nf
write(OUT)
print("frames",F)
