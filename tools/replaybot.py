#!/usr/bin/env python3
"""Plays a stage headless through a pipe, so a script can choose each input from what it sees,
and writes what it did as a stage replay for tests/replays/: the set-up lines, the stage's load,
then only inputs and steps. Reads (find, static, scene...) are sent but never written, since they
change nothing; the replay therefore plays the same frames when the test runs it.

    from replaybot import Game
    g = Game("L21", level=1)              # NORMAL, 30 coins, stage loaded
    g.axis("Horizontal", 1)
    g.until(lambda: g.hero()[0] > 20, 600)
    g.tap("Jump"); g.step(30)
    g.finish("Level3", 900)              # steps until that scene is active, and expects it
    g.write("tests/replays/L21-NORMAL.jsonl")

The run uses the same seed and clock as the replay test (seed 3, 2026-12-23 12:00:00).
"""
import json
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
LEVELS = {"EASY": 0, "NORMAL": 1, "HARD": 2, "CHAOS": 3}
READS = {"scene", "get", "field", "static", "find", "count", "text_of", "records", "camera",
         "audio", "display", "ui_focus", "screenshot"}


class Game:
    def __init__(self, scene, level=0, coins=30, setup=(), zop=None, assets=(), seed=3):
        self.data = tempfile.mkdtemp(prefix="replaybot-")
        zop = zop or os.environ.get("ZOP", os.path.join(ROOT, "build", "release", "zop"))
        args = [zop, "--headless", "--script", "/dev/stdin", "--seed", str(seed), "--data-dir", self.data,
                "--clock", "2026-12-23T12:00:00"]
        for a in assets:
            args += ["--assets", a]
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = []
        self.frames = 0  # frames stepped since the load
        self.held = {}
        self.send({"do": "set", "key": "LEVEL", "int": level})
        # The run's difficulty as a new game sets it: damage and difficulty-only enemies read it.
        self.send({"do": "static", "name": "CallStage1Script.level", "value": level})
        self.send({"do": "set", "key": "Coin", "int": coins})
        for line in setup:
            self.send(line)
        self.send({"do": "load", "scene": scene})

    # --- the pipe -------------------------------------------------------------------------------
    def send(self, cmd, expect=None):
        """Sends one command; returns its answer for reads. Non-reads are recorded."""
        verb = cmd.get("do")
        reads = verb in READS and not (verb == "static" and "value" in cmd)
        if verb == "step" and self.lines and "expect" not in self.lines[-1] and \
                self.lines[-1].get("do") == "step" and expect is None:
            self.lines[-1]["frames"] += cmd["frames"]
        elif not reads or expect is not None:
            line = dict(cmd)
            if expect is not None:
                line["expect"] = expect
            self.lines.append(line)
        self.proc.stdin.write(json.dumps(cmd, ensure_ascii=False) + "\n")
        self.proc.stdin.flush()
        if reads:
            out = self.proc.stdout.readline()
            if not out:
                raise RuntimeError("the game ended at %s" % json.dumps(cmd))
            answer = json.loads(out)
            if "error" in answer:
                raise RuntimeError(answer["error"])
            return answer
        return None

    # --- inputs -----------------------------------------------------------------------------------
    def step(self, frames=1):
        if frames > 0:
            self.send({"do": "step", "frames": int(frames)})
            self.frames += int(frames)

    def axis(self, name, value):
        if self.held.get(name) != value:
            self.held[name] = value
            self.send({"do": "axis", "name": name, "value": value})

    def press(self, button):
        self.send({"do": "press", "button": button})

    def release(self, button):
        self.send({"do": "release", "button": button})

    def tap(self, button):
        self.send({"do": "tap", "button": button})

    def hold(self, button, frames):
        """Holds a button for that many frames, then lets go."""
        self.press(button)
        self.step(frames)
        self.release(button)

    # --- what the bot sees ---------------------------------------------------------------------
    def scene(self):
        return self.send({"do": "scene"})["scene"]

    def find(self, name):
        return self.send({"do": "find", "name": name})

    def hero(self):
        """(x, y) of the hero, or None when the scene has none."""
        f = self.find("Hero")
        return (f["x"], f["y"]) if f.get("exists") else None

    def static(self, name):
        return self.send({"do": "static", "name": name})["value"]

    def damage(self):
        """Damage taken since the bar was last full (0 on a clean run)."""
        return self.static("LifeScript.savelife")

    def until(self, cond, limit, chunk=1):
        """Steps until cond() holds; False when `limit` frames passed first."""
        for _ in range(0, int(limit), chunk):
            if cond():
                return True
            self.step(chunk)
        return cond()

    def finish(self, scene, limit=1200):
        """Steps until `scene` is active and records that as the replay's last expectation."""
        ok = self.until(lambda: self.scene() == scene, limit)
        self.send({"do": "scene"}, expect={"scene": scene})
        return ok

    # --- the result -------------------------------------------------------------------------------
    def write(self, path):
        with open(path, "w", encoding="utf-8") as f:
            for line in self.lines:
                f.write(json.dumps(line, ensure_ascii=False, separators=(",", ":")) + "\n")
        self.close()

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            self.proc.wait()
