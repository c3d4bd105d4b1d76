#!/usr/bin/env python3
"""Kills geomira-cli (kill -9) at random moments of a long console run that
keeps a crash journal, restarts it, and checks that the restored document is
the document of the last completed command (or of the one that was being
printed: a kill loses at most the last action), compared through the
console's JSON without the selection, and that no temporary file is left.

  kill_recovery.py --cli build/test/app/geomira-cli --runs 50
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

NAMES = ["P1", "P2", "P3", "Q", "g1", "s1", "E", "E2", "k1", "K1"]


def session(rnd, count):
    def num():
        return rnd.choice(["0", "1", "2", "-1", "3", "a", "2a", "b", "1,5", "sqrt(2)", "-2", "0,5"])

    out = []
    for _ in range(count):
        r = rnd.random()
        n = rnd.choice(NAMES)
        if r < 0.14:
            c = f"point {n} {num()} {num()} {num()}"
        elif r < 0.18:
            c = f"segment {n} {num()} {num()} {num()} {num()} {num()} {num()}"
        elif r < 0.22:
            c = f"line {n} {num()} {num()} {num()} {num()} {num()} 1"
        elif r < 0.27:
            c = rnd.choice([f"plane {n} {num()} {num()} 1 {num()}",
                            f"plane-normal {n} {num()} {num()} {num()} 1 {num()} {num()}"])
        elif r < 0.30:
            c = f"circle {n} {num()} {num()} {num()} 0 0 1 {rnd.choice(['1', '2', 'a'])}"
        elif r < 0.33:
            c = f"sphere {n} {num()} {num()} {num()} {rnd.choice(['1', '2', 'a'])}"
        elif r < 0.45:
            c = "select " + " ".join(rnd.sample(NAMES, rnd.choice([1, 2, 2, 3])))
        elif r < 0.53:
            c = rnd.choice(["intersect", "join-segment", "join-line", "plane-3p", "plane-pl", "normal",
                            "traces", "endpoints"])
        elif r < 0.58:
            c = "delete"
        elif r < 0.61:
            c = f"rename {rnd.choice(NAMES)}"
        elif r < 0.66:
            c = f"set {rnd.choice('ab')} {rnd.choice(['0', '1', '2', '-1', '0,5', '3'])}"
        elif r < 0.90:
            c = rnd.choice(["undo", "undo", "redo", "redo", "undo-all", "redo-all"])
        else:
            c = rnd.choice(["undo", "redo"])
        out.append(c)
    return out


def document(text):
    d = json.loads(text)
    d.pop("selection", None)
    return d


def temporary_files(folder):
    found = []
    for root, _, files in os.walk(folder):
        for f in files:
            if f.startswith(".gm") and len(f) == 18 and f[11] == "-":
                found.append(os.path.join(root, f))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--runs", type=int, default=50)
    ap.add_argument("--commands", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--sessions", type=int, default=5)
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    work = tempfile.mkdtemp(prefix="geomira_kill_")
    state = os.path.join(work, "state")
    env["XDG_STATE_HOME"] = state
    # A starting scene: half of the sessions open it first.
    scene = os.path.join(work, "start.gmd")
    subprocess.run([args.cli, "run", "-c", "point A 1 0 0", "-c", "point B 0 1 a", "-c", "plane E0 0 0 1 -1",
                    "-c", "select A B", "-c", "join-line", "-c", f"save {scene}"], env=env, check=True,
                   stdout=subprocess.DEVNULL)

    figures = {"runs": 0, "last": 0, "one_more": 0, "start": 0, "mismatch": 0, "no_journal": 0,
               "temporary_files": 0, "left_journals": 0, "finished_before_kill": 0}
    per_session = max(1, args.runs // args.sessions)
    run = 0
    for s in range(args.sessions):
        commands = session(rnd, args.commands)
        if s % 2 == 1:
            commands = [f"load {scene}"] + commands
        lines = []
        for c in commands:
            lines += [c, "json"]
        script = os.path.join(work, f"session{s}.txt")
        with open(script, "w") as f:
            f.write("json\n" + "\n".join(lines) + "\n")
        # The reference: the document after every command, without kills.
        ref = subprocess.run([args.cli, "run", "--seed", str(s), "-f", script], env=env, capture_output=True,
                             text=True)
        refs = [document(l) for l in ref.stdout.splitlines() if l.startswith("{")]
        started = time.time()
        subprocess.run([args.cli, "run", "--seed", str(s), "-f", script], env=env, capture_output=True)
        duration = time.time() - started
        for _ in range(per_session):
            if run >= args.runs:
                break
            run += 1
            out_path = os.path.join(work, "out.txt")
            with open(out_path, "w") as out:
                p = subprocess.Popen([args.cli, "run", "--journal", "--discard-journal", "--seed", str(s), "-f",
                                      script], env=env, stdout=out, stderr=subprocess.DEVNULL)
                time.sleep(rnd.uniform(0.05, duration * 0.7))
                finished = p.poll() is not None
                if not finished:
                    os.kill(p.pid, signal.SIGKILL)
                p.wait()
            if finished:
                figures["finished_before_kill"] += 1
                continue
            with open(out_path) as f:
                printed = [l for l in f.read().splitlines() if l.startswith("{")]
            k = len(printed) - 1  # refs[k] was the last document printed
            restart = subprocess.run([args.cli, "run", "--journal", "-c", "json"], env=env, capture_output=True,
                                     text=True)
            got = [document(l) for l in restart.stdout.splitlines() if l.startswith("{")]
            restored = got[-1] if got else None
            asked = "question:" in restart.stdout
            figures["runs"] += 1
            if not asked:
                figures["no_journal"] += 1
            if k < 0:
                k = 0
            if restored == refs[k]:
                figures["last"] += 1
            elif k + 1 < len(refs) and restored == refs[k + 1]:
                figures["one_more"] += 1
            elif not asked and not refs[k]["history"]["records"]:
                # Killed before the first change since the start (empty or
                # the scene just loaded, which its file holds): no journal.
                figures["start"] += 1
            else:
                figures["mismatch"] += 1
                with open(os.path.join(work, f"mismatch{run}.json"), "w") as f:
                    json.dump({"k": k, "expected": refs[k], "next": refs[k + 1] if k + 1 < len(refs) else None,
                               "restored": restored, "restart": restart.stdout}, f, indent=1, ensure_ascii=False)
            temps = temporary_files(work)
            figures["temporary_files"] += len(temps)
            folder = os.path.join(state, "geomira")
            if os.path.isdir(folder) and os.listdir(folder):
                figures["left_journals"] += 1
    print(json.dumps(figures))
    print("work:", work)
    return 0 if figures["mismatch"] == 0 and figures["temporary_files"] == 0 and figures["left_journals"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
