#!/usr/bin/env python3
"""Re-records stage replays that a change to the hero's movement has pushed off their course.

A replay is a list of inputs on frames; when the hero moves differently, the same inputs take
it somewhere else. This plays each replay once on a build from before the change, noting where
the hero is after every frame, then plays it on the new build with the same inputs on the same
frames, except the Horizontal axis: while the hero is ahead of its old self in the direction it
is pushed, the axis is eased (to `ease` of its value) and, when it is far ahead, let go, until
the old path catches up. Every expectation of the replay is checked on the way; a replay is
written back only when all of them hold.

    tools/replayfollow.py --old /tmp/zop-before --new build/dev/zop tests/replays/L11-EASY.jsonl

Each replay tries the tolerances of --tolerances in turn (in world units) and keeps the first
that clears. Like tools/replaybot.py it plays with seed 3 and the clock 2026-12-23 12:00:00.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

READS = {"scene", "get", "field", "static", "find", "count", "text_of", "records", "camera",
         "audio", "display", "ui_focus", "screenshot"}


class Game:
    def __init__(self, zop):
        self.data = tempfile.mkdtemp(prefix="replayfollow-")
        args = [zop, "--headless", "--script", "/dev/stdin", "--seed", "3", "--data-dir", self.data,
                "--clock", "2026-12-23T12:00:00"]
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(self, cmd):
        verb = cmd.get("do")
        reads = verb in READS and not (verb == "static" and "value" in cmd)
        self.proc.stdin.write(json.dumps(cmd, ensure_ascii=False) + "\n")
        self.proc.stdin.flush()
        if not reads:
            return None
        out = self.proc.stdout.readline()
        if not out:
            raise RuntimeError("the game ended at %s" % json.dumps(cmd))
        return json.loads(out)

    def hero_x(self):
        f = self.send({"do": "find", "name": "Hero"})
        return f["x"] if f.get("exists") else None

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            self.proc.wait()


def frames_of(cmd):
    return int(cmd["frames"]) if "frames" in cmd else int(math.ceil(cmd["seconds"] * 60 - 1e-9))


def bare(cmd):
    return {k: v for k, v in cmd.items() if k not in ("expect", "expectText")}


def misses(cmd, answer):
    """What the answer lacks of the line's expectations."""
    out = []
    for k, v in cmd.get("expect", {}).items():
        if answer is None or answer.get(k) != v:
            out.append("%s: %s" % (json.dumps(bare(cmd), ensure_ascii=False), answer))
    if "expectText" in cmd and cmd["expectText"] not in json.dumps(answer, ensure_ascii=False):
        out.append("%s: no %r" % (json.dumps(bare(cmd), ensure_ascii=False), cmd["expectText"]))
    return out


def old_path(zop, lines):
    """The hero's x after each frame since the load (None where there is no hero)."""
    g = Game(zop)
    path, loaded = [], False
    try:
        for cmd in lines:
            if cmd.get("do") == "step" and loaded:
                for _ in range(frames_of(cmd)):
                    g.send({"do": "step", "frames": 1})
                    path.append(g.hero_x())
                continue
            g.send(bare(cmd))
            if cmd.get("do") == "load":
                loaded = True
                path.append(g.hero_x())
    finally:
        g.close()
    return path


def follow(zop, lines, path, tolerance, ease):
    """Plays `lines` keeping to `path`; returns (the lines played, what failed)."""
    g = Game(zop)
    out, failed = [], []

    def record(cmd):
        if cmd.get("do") == "step" and out and out[-1].get("do") == "step" and "frames" in out[-1]:
            out[-1]["frames"] += cmd["frames"]
        else:
            out.append(dict(cmd))

    loaded, k, held, sent, level, x = False, 0, 0.0, 0.0, 0, None
    try:
        for cmd in lines:
            verb = cmd.get("do")
            if not loaded:
                g.send(bare(cmd))
                record(cmd)
                loaded = verb == "load"
                x = g.hero_x() if loaded else None
                continue
            if verb == "axis" and cmd.get("name") == "Horizontal":
                held = cmd["value"]
                continue
            if verb != "step":
                failed += misses(cmd, g.send(bare(cmd)))
                record(cmd)
                continue
            for _ in range(frames_of(cmd)):
                was = path[k] if k < len(path) else None
                if held == 0:
                    level = 0
                elif x is not None and was is not None:
                    ahead = (x - was) * (1 if held > 0 else -1)
                    if ahead > 3 * tolerance:
                        level = 2
                    elif ahead > tolerance:
                        level = max(level, 1)
                    elif ahead < -tolerance:
                        level = 0
                    elif level == 2:
                        level = 1
                want = round(held * (1, ease, 0)[level], 4)
                if want != sent:
                    c = {"do": "axis", "name": "Horizontal", "value": want}
                    g.send(c)
                    record(c)
                    sent = want
                g.send({"do": "step", "frames": 1})
                record({"do": "step", "frames": 1})
                k += 1
                x = g.hero_x()
    except RuntimeError as e:
        failed.append(str(e))
    finally:
        g.close()
    return out, failed


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--old", required=True, help="zop built before the change")
    ap.add_argument("--new", required=True, help="zop built with it")
    ap.add_argument("--ease", type=float, default=0.9, help="share of the axis while ahead")
    ap.add_argument("--tolerances", default="0.02,0.01,0.03,0.005,0.015,0.04",
                    help="how far ahead or behind counts, tried in turn")
    ap.add_argument("replays", nargs="+")
    args = ap.parse_args()
    bad = 0
    for name in args.replays:
        with open(name, encoding="utf-8") as f:
            lines = [json.loads(l) for l in f if l.strip()]
        path = old_path(args.old, lines)
        for tol in (float(t) for t in args.tolerances.split(",")):
            played, failed = follow(args.new, lines, path, tol, args.ease)
            if not failed:
                with open(name, "w", encoding="utf-8") as f:
                    for line in played:
                        f.write(json.dumps(line, ensure_ascii=False, separators=(",", ":")) + "\n")
                print("%s: re-recorded (tolerance %g)" % (os.path.basename(name), tol))
                break
        else:
            bad += 1
            print("%s: does not clear: %s" % (os.path.basename(name), failed[0]))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
