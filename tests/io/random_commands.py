#!/usr/bin/env python3
"""Random console sessions for geomira-cli run: creations, constructions,
edits through the tree, parameter changes, saving and loading of scenes and
scripts, undo and redo. Prints the commands (one per line) for `run -f`.

  random_commands.py SEED COUNT DIR > session.txt
DIR is where the session saves its files.
"""
import random
import sys

seed, count, folder = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rnd = random.Random(seed)
names = ["P1", "P2", "P3", "Q", "g1", "s1", "E", "E2", "k1", "K1", "A|B", "X#", "O1"]


def num():
    return rnd.choice(["0", "1", "2", "-1", "3", "a", "2a", "b", "1,5", "sqrt(2)", "t", "-2", "0,5"])


def cmd():
    r = rnd.random()
    n = rnd.choice(names)
    if r < 0.10:
        return f"point {n} {num()} {num()} {num()}"
    if r < 0.14:
        return f"segment {n} {num()} {num()} {num()} {num()} {num()} {num()}"
    if r < 0.18:
        return f"line {n} {num()} {num()} {num()} {num()} {num()} 1"
    if r < 0.23:
        return rnd.choice([f"plane {n} {num()} {num()} 1 {num()}",
                           f"plane-normal {n} {num()} {num()} {num()} 1 {num()} {num()}",
                           f"plane-param {n} {num()} {num()} {num()} 1 0 {num()} 0 1 {num()}"])
    if r < 0.26:
        return f"circle {n} {num()} {num()} {num()} 0 0 1 {rnd.choice(['1', '2', 'a'])}"
    if r < 0.29:
        return f"sphere {n} {num()} {num()} {num()} {rnd.choice(['1', '2', 'a'])}"
    if r < 0.40:
        return "select " + " ".join(rnd.sample(names, rnd.choice([1, 1, 2, 2, 3])))
    if r < 0.48:
        return rnd.choice(["intersect", "join-segment", "join-line", "plane-3p", "plane-pl", "normal",
                           "traces", "endpoints"])
    if r < 0.53:
        return "delete"
    if r < 0.56:
        return "toggle"
    if r < 0.59:
        return f"rename {rnd.choice(names)}"
    if r < 0.63:
        return f"set {rnd.choice('abt')} {num() if rnd.random() < 0.2 else rnd.choice(['0', '1', '2', '-1', '0,5', '3'])}"
    if r < 0.64:
        return f"locus L{rnd.randint(1, 3)} {rnd.choice('abt')} -2 2 {rnd.choice(['5', '10'])}"
    if r < 0.78:
        return rnd.choice(["undo", "undo", "redo", "redo", "undo-all", "redo-all"])
    if r < 0.81:
        f = f"{folder}/s{rnd.randint(1, 3)}.gmd"
        return f"save {f}"
    if r < 0.84:
        return f"save-script {folder}/t{rnd.randint(1, 3)}.gms"
    if r < 0.88:
        kind = rnd.choice(["gmd", "gms"])
        return f"{rnd.choice(['yes', 'no', 'cancel'])}\nload {folder}/{'s' if kind == 'gmd' else 't'}{rnd.randint(1, 3)}.{kind}"
    if r < 0.90:
        return f"{rnd.choice(['yes', 'no', 'cancel'])}\nnew"
    return rnd.choice(["undo", "redo"])


for _ in range(count):
    print(cmd())
