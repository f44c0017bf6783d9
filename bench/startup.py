#!/usr/bin/env python3
"""Cold start of the game: wall time from launch until a one-frame run has drawn its frame and exited.

Each run starts a new process with an empty cache folder and a fresh save folder, so nothing the game
keeps is left from an earlier run. The graphics driver's shader cache stays where it is: it belongs to
the machine, not to the game, and a fresh one adds a few hundred ms of shader compiling to any program. The time includes shutting down, so it is an upper bound on the time to the first
frame drawn. Windowed runs use $DISPLAY, or a private Xvfb when there is none and Xvfb is installed.

    bench/startup.py [--runs N] [PROGRAM]     (default program: build/release/inkblade, else build/test/inkblade)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def default_program():
    for preset in ("release", "test"):
        candidate = ROOT / "build" / preset / "inkblade"
        if candidate.exists():
            return candidate
    sys.exit("startup: no built game; build it first or name the program")


def timed_run(program, args, env):
    with tempfile.TemporaryDirectory(prefix="inkblade-startup-") as scratch:
        run_env = dict(env, XDG_CACHE_HOME=str(Path(scratch) / "cache"))
        command = [str(program), "--frames", "1", "--save-dir", str(Path(scratch) / "save")] + args(scratch)
        begin = time.perf_counter()
        done = subprocess.run(command, env=run_env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - begin
        if done.returncode != 0:
            sys.exit(f"startup: {' '.join(command)} failed:\n{done.stderr}")
        return seconds


def start_xvfb():
    if not shutil.which("Xvfb"):
        return None, None
    for number in range(90, 110):
        if not Path(f"/tmp/.X11-unix/X{number}").exists() and not Path(f"/tmp/.X{number}-lock").exists():
            server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x720x24"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if Path(f"/tmp/.X11-unix/X{number}").exists():
                    return server, f":{number}"
                time.sleep(0.05)
            server.terminate()
            server.wait()
    return None, None


def report(name, times, goal):
    ms = sorted(t * 1000 for t in times)
    median = statistics.median(ms)
    verdict = "ok" if median <= goal else "over"
    print(f"{name:<10} median {median:6.0f} ms   min {ms[0]:6.0f}   max {ms[-1]:6.0f}   "
          f"({len(ms)} runs; goal <= {goal} ms: {verdict})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", nargs="?", type=Path)
    parser.add_argument("--runs", type=int, default=7)
    options = parser.parse_args()
    program = options.program or default_program()
    env = dict(os.environ)
    user_cache = Path(env.get("XDG_CACHE_HOME") or Path.home() / ".cache")
    env.setdefault("MESA_SHADER_CACHE_DIR", str(user_cache / "mesa_shader_cache"))

    headless = lambda scratch: ["--headless", "--screenshot-at", f"0:{scratch}/frame.png"]
    report("headless", [timed_run(program, headless, env) for _ in range(options.runs)], 500)

    server = None
    if not env.get("DISPLAY"):
        server, display = start_xvfb()
        if display:
            env["DISPLAY"] = display
    try:
        if env.get("DISPLAY"):
            windowed = lambda scratch: ["--windowed"]
            report("windowed", [timed_run(program, windowed, env) for _ in range(options.runs)], 500)
        else:
            print("windowed   skipped: no display and no Xvfb")
    finally:
        if server:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
