#!/usr/bin/env python3
"""End-to-end check of intersections, distances and angles through geomira-cli.

Builds random configurations with small rational coordinates (whole numbers
and halves, exact in single precision), types them into one `geomira-cli run`
session exactly as a user would (create, select, distance, angle, intersect,
json), and compares what the program reports with exact results computed by
SymPy, within single-precision tolerance.

Usage: cli_geometry_check.py --cli PATH [--count N] [--seed S] [--keep FILE]
Exit status 0 when every configuration matches, 1 otherwise (each mismatch is
listed with its commands).
"""
import argparse
import json
import random
import os
import re
import subprocess
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from exact_vectors import add, cross, dot, mul, norm2, sub  # noqa: E402

from sympy import Rational, acos, asin, deg, sqrt

ZERO = Rational(0)

# ---- exact vectors --------------------------------------------------------


def length(a):
    return sqrt(norm2(a))


def is_zero(a):
    return all(x == 0 for x in a)


def parallel(a, b):
    return not is_zero(a) and not is_zero(b) and is_zero(cross(a, b))


def num(x):
    return float(x.evalf(30)) if hasattr(x, "evalf") else float(x)


def vnum(a):
    return [num(x) for x in a]


# ---- objects ----------------------------------------------------------------
# point: p; segment: a, b; line: p, d; plane: n, c (n·x + c = 0); sphere: c, r


def text(x):
    """Number text with the decimal comma."""
    x = Rational(x)
    if x.q == 1:
        return str(x.p)
    return str(float(x)).replace(".", ",")


def command(name, obj):
    k = obj["kind"]
    if k == "point":
        return "point %s %s" % (name, " ".join(text(x) for x in obj["p"]))
    if k == "segment":
        return "segment %s %s" % (name, " ".join(text(x) for x in obj["a"] + obj["b"]))
    if k == "line":
        return "line %s %s" % (name, " ".join(text(x) for x in obj["p"] + obj["d"]))
    if k == "plane":
        return "plane %s %s %s" % (name, " ".join(text(x) for x in obj["n"]), text(obj["c"]))
    if k == "sphere":
        return "sphere %s %s %s" % (name, " ".join(text(x) for x in obj["c"]), text(obj["r"]))
    raise ValueError(k)


class Dice:
    def __init__(self, seed):
        self.rng = random.Random(seed)

    def coord(self, lo=-4, hi=4):
        if self.rng.random() < 0.3:
            return Rational(self.rng.randint(2 * lo, 2 * hi), 2)
        return Rational(self.rng.randint(lo, hi))

    def vec(self, lo=-4, hi=4):
        return (self.coord(lo, hi), self.coord(lo, hi), self.coord(lo, hi))

    def direction(self):
        while True:
            d = tuple(Rational(self.rng.randint(-3, 3)) for _ in range(3))
            if not is_zero(d):
                return d

    def small(self, lo, hi):
        return Rational(self.rng.randint(lo, hi))

    def choice(self, items):
        return self.rng.choice(items)

    def chance(self, p):
        return self.rng.random() < p


def point(p):
    return {"kind": "point", "p": tuple(p)}


def segment(a, b):
    return {"kind": "segment", "a": tuple(a), "b": tuple(b)}


def line(p, d):
    return {"kind": "line", "p": tuple(p), "d": tuple(d)}


def plane_through(p, n):
    return {"kind": "plane", "n": tuple(n), "c": -dot(n, p)}


def sphere(c, r):
    return {"kind": "sphere", "c": tuple(c), "r": Rational(r)}


def perpendicular(dice, d):
    """A non-zero whole-number vector perpendicular to d."""
    while True:
        v = cross(d, dice.direction())
        if not is_zero(v):
            return v


# ---- generators: each gives the objects in selection order ------------------


def gen_line_line(dice):
    p, d = dice.vec(), dice.direction()
    style = dice.choice(["meet", "meet", "parallel", "same", "random"])
    if style == "meet":
        return [line(add(p, mul(d, dice.small(-2, 2))), d), line(p, dice.direction())]
    if style == "parallel":
        return [line(p, d), line(add(p, dice.direction()), mul(d, dice.small(1, 2)))]
    if style == "same":
        return [line(p, d), line(add(p, mul(d, 2)), mul(d, -1))]
    return [line(p, d), line(dice.vec(), dice.direction())]


def gen_line_plane(dice):
    n = dice.direction()
    q = dice.vec()
    e = plane_through(q, n)
    style = dice.choice(["random", "random", "parallel", "inside"])
    if style == "random":
        g = line(dice.vec(), dice.direction())
    elif style == "parallel":
        g = line(add(q, n), perpendicular(dice, n))
    else:
        g = line(q, perpendicular(dice, n))
    return [g, e] if dice.chance(0.5) else [e, g]


def gen_plane_plane(dice):
    n, q = dice.direction(), dice.vec()
    style = dice.choice(["random", "random", "parallel", "same"])
    a = plane_through(q, n)
    if style == "random":
        b = plane_through(dice.vec(), dice.direction())
    elif style == "parallel":
        b = plane_through(add(q, n), mul(n, 2))
    else:
        b = plane_through(q, mul(n, -1))
    return [a, b]


def gen_point_line(dice):
    p, d = dice.vec(), dice.direction()
    on = add(p, mul(d, dice.small(-2, 2)))
    x = on if dice.chance(0.5) else dice.vec()
    return [point(x), line(p, d)] if dice.chance(0.5) else [line(p, d), point(x)]


def gen_point_plane(dice):
    n, q = dice.direction(), dice.vec()
    x = add(q, perpendicular(dice, n)) if dice.chance(0.5) else dice.vec()
    return [point(x), plane_through(q, n)]


def gen_point_segment(dice):
    a, d = dice.vec(), dice.direction()
    b = add(a, mul(d, 2))
    x = add(a, mul(d, dice.small(-1, 3))) if dice.chance(0.6) else dice.vec()
    return [point(x), segment(a, b)]


def gen_segment_plane(dice):
    n, q = dice.direction(), dice.vec()
    e = plane_through(q, n)
    a = add(q, mul(n, dice.small(-2, 2)))
    b = add(add(q, mul(n, dice.small(-2, 2))), perpendicular(dice, n))
    if a == b:
        b = add(b, n)
    return [segment(a, b), e]


def gen_point_sphere(dice):
    c, r = dice.vec(), dice.small(1, 3)
    x = add(c, (r, 0, 0)) if dice.chance(0.3) else add(c, dice.vec(-2, 2))
    return [point(x), sphere(c, r)]


def gen_line_sphere(dice):
    c, r = dice.vec(), dice.small(1, 4)
    style = dice.choice(["through", "touch", "random"])
    if style == "through":
        g = line(add(c, dice.vec(-1, 1)), dice.direction())
    elif style == "touch":
        axis = dice.choice([(1, 0, 0), (0, 1, 0), (0, 0, 1)])
        other = dice.choice([a for a in [(1, 0, 0), (0, 1, 0), (0, 0, 1)] if a != axis])
        g = line(add(c, mul(axis, r)), other)
    else:
        g = line(dice.vec(), dice.direction())
    return [g, sphere(c, r)]


def gen_plane_sphere(dice):
    c, r = dice.vec(), dice.small(1, 4)
    style = dice.choice(["random", "touch", "centre"])
    if style == "touch":
        axis = dice.choice([(1, 0, 0), (0, 1, 0), (0, 0, 1)])
        e = plane_through(add(c, mul(axis, r)), axis)
    elif style == "centre":
        e = plane_through(c, dice.direction())
    else:
        e = plane_through(dice.vec(), dice.direction())
    return [e, sphere(c, r)] if dice.chance(0.5) else [sphere(c, r), e]


def gen_sphere_sphere(dice):
    c1, r1 = dice.vec(), dice.small(1, 4)
    style = dice.choice(["random", "outside", "inside", "apart"])
    axis = dice.choice([(1, 0, 0), (0, 1, 0), (0, 0, 1)])
    if style == "outside":
        r2 = dice.small(1, 3)
        c2 = add(c1, mul(axis, r1 + r2))
    elif style == "inside":
        r2 = r1 + dice.small(1, 2)
        c2 = add(c1, mul(axis, r2 - r1))
    elif style == "apart":
        r2 = dice.small(1, 2)
        c2 = add(c1, mul(axis, r1 + r2 + 1))
    else:
        r2 = dice.small(1, 4)
        c2 = add(c1, dice.vec(-3, 3))
        if c2 == c1:
            c2 = add(c2, axis)
    return [sphere(c1, r1), sphere(c2, r2)]


def gen_three_planes(dice):
    return [plane_through(dice.vec(), dice.direction()) for _ in range(3)]


GENERATORS = [gen_line_line, gen_line_plane, gen_plane_plane, gen_point_line, gen_point_plane, gen_point_segment,
              gen_segment_plane, gen_point_sphere, gen_line_sphere, gen_plane_sphere, gen_sphere_sphere,
              gen_three_planes]

# ---- exact expected results --------------------------------------------------
# Intersections: ("none",) | ("same",) nothing created and nothing said |
# ("points", [P...]) | ("line", P, D) | ("circle", C, N, r) | ("segment", A, B)


def foot_on_line(x, g):
    d = g["d"]
    return add(g["p"], mul(d, dot(sub(x, g["p"]), d) / norm2(d)))


def signed(e, x):
    return dot(e["n"], x) + e["c"]


def meet_line_line(g1, g2):
    if parallel(g1["d"], g2["d"]):
        return ("line", g1["p"], g1["d"]) if is_zero(cross(sub(g2["p"], g1["p"]), g1["d"])) else ("none",)
    w = sub(g2["p"], g1["p"])
    if dot(w, cross(g1["d"], g2["d"])) != 0:
        return ("none",)
    n = cross(g1["d"], g2["d"])
    t = dot(cross(w, g2["d"]), n) / norm2(n)
    return ("points", [add(g1["p"], mul(g1["d"], t))])


def meet_line_plane(g, e):
    un = dot(g["d"], e["n"])
    if un == 0:
        return ("line", g["p"], g["d"]) if signed(e, g["p"]) == 0 else ("none",)
    t = -signed(e, g["p"]) / un
    return ("points", [add(g["p"], mul(g["d"], t))])


def meet_plane_plane(a, b):
    d = cross(a["n"], b["n"])
    if is_zero(d):
        # Identical planes meet in the plane itself: nothing to create.
        return ("same",) if signed(b, mul(a["n"], -a["c"] / norm2(a["n"]))) == 0 else ("none",)
    # The point of the line nearest the origin.
    n1, n2 = a["n"], b["n"]
    p = cross(sub(mul(n1, b["c"]), mul(n2, a["c"])), d)
    p = mul(p, Rational(1) / norm2(d))
    return ("line", p, d)


def meet_point(x, other):
    k = other["kind"]
    if k == "line":
        on = is_zero(cross(sub(x, other["p"]), other["d"]))
    elif k == "plane":
        on = signed(other, x) == 0
    elif k == "segment":
        ab = sub(other["b"], other["a"])
        ax = sub(x, other["a"])
        on = is_zero(cross(ax, ab)) and 0 <= dot(ax, ab) <= norm2(ab)
    elif k == "sphere":
        on = norm2(sub(x, other["c"])) < other["r"] ** 2
    else:
        raise ValueError(k)
    return ("points", [x]) if on else ("none",)


def meet_segment_plane(s, e):
    sa, sb = signed(e, s["a"]), signed(e, s["b"])
    if sa == 0 and sb == 0:
        return ("segment", s["a"], s["b"])
    if sa * sb > 0:
        return ("none",)
    t = sa / (sa - sb)
    if sa == 0 or sb == 0:
        # An end point in the plane: a boundary case.
        return ("touch", add(s["a"], mul(sub(s["b"], s["a"]), t)))
    return ("points", [add(s["a"], mul(sub(s["b"], s["a"]), t))])


def meet_line_sphere(g, k):
    f = foot_on_line(k["c"], g)
    a2 = norm2(sub(k["c"], f))
    r2 = k["r"] ** 2
    if a2 > r2:
        return ("none",)
    if a2 == r2:
        return ("touch", f)
    h = sqrt(r2 - a2) / length(g["d"])
    return ("points", [sub(f, mul(g["d"], h)), add(f, mul(g["d"], h))])


def meet_plane_sphere(e, k):
    s = signed(e, k["c"])
    nn = norm2(e["n"])
    f = sub(k["c"], mul(e["n"], s / nn))
    d2 = s * s / nn
    r2 = k["r"] ** 2
    if d2 > r2:
        return ("none",)
    if d2 == r2:
        return ("touch", f)
    return ("circle", f, e["n"], sqrt(r2 - d2))


def meet_sphere_sphere(a, b):
    d = sub(b["c"], a["c"])
    dd = norm2(d)
    ra, rb = a["r"], b["r"]
    if dd == 0:
        return ("same",) if ra == rb else ("none",)
    if dd > (ra + rb) ** 2:
        return ("none",)
    if dd == (ra + rb) ** 2:
        return ("touch", add(a["c"], mul(d, ra / sqrt(dd))))
    h = (dd + ra ** 2 - rb ** 2) / (2 * dd)
    s2 = ra ** 2 - h * h * dd
    if s2 < 0:
        return ("none",)
    if s2 == 0:
        # Touching from inside: one point (a circle of radius 0 there also does).
        return ("touch", add(a["c"], mul(d, h)))
    return ("circle", add(a["c"], mul(d, h)), d, sqrt(s2))


def meet_three_planes(a, b, c):
    # The program folds from the back: (b with c), then a with that.
    bc = meet_plane_plane(b, c)
    if bc[0] == "none":
        return bc
    if bc[0] == "same":
        return meet_plane_plane(a, b)
    return meet_line_plane({"kind": "line", "p": bc[1], "d": bc[2]}, a)


def expected_meet(objs):
    if len(objs) == 3:
        return meet_three_planes(*objs)
    a, b = objs
    kinds = (a["kind"], b["kind"])
    if kinds == ("line", "line"):
        return meet_line_line(a, b)
    if "point" in kinds:
        x, other = (a, b) if a["kind"] == "point" else (b, a)
        return meet_point(x["p"], other)
    if set(kinds) == {"line", "plane"}:
        g, e = (a, b) if a["kind"] == "line" else (b, a)
        return meet_line_plane(g, e)
    if kinds == ("plane", "plane"):
        return meet_plane_plane(a, b)
    if kinds == ("segment", "plane"):
        return meet_segment_plane(a, b)
    if kinds == ("line", "sphere"):
        return meet_line_sphere(a, b)
    if set(kinds) == {"plane", "sphere"}:
        e, k = (a, b) if a["kind"] == "plane" else (b, a)
        return meet_plane_sphere(e, k)
    if kinds == ("sphere", "sphere"):
        return meet_sphere_sphere(a, b)
    raise ValueError(kinds)


# Distances: ("number", d) or ("sentence", text) with the exact d beside it.

def dist_point_line(x, g):
    return length(cross(sub(x, g["p"]), g["d"])) / length(g["d"])


def dist_point_plane(x, e):
    return abs(signed(e, x)) / length(e["n"])


def dist_point_segment(x, s):
    ab = sub(s["b"], s["a"])
    t = dot(sub(x, s["a"]), ab) / norm2(ab)
    if t <= 0:
        return length(sub(x, s["a"]))
    if t >= 1:
        return length(sub(x, s["b"]))
    return length(sub(x, add(s["a"], mul(ab, t))))


def expected_distance(objs):
    a, b = objs
    ka, kb = a["kind"], b["kind"]

    def pick(kind):
        return a if ka == kind else b

    def rule(d, sentence):
        return ("sentence", sentence, d) if d == 0 else ("number", d)

    def sphere_rule(d, inside, touch):
        if d < 0:
            return ("sentence", inside, d)
        return ("sentence", touch, d) if d == 0 else ("number", d)

    kinds = {ka, kb}
    if kinds == {"point"}:
        return ("number", length(sub(a["p"], b["p"])))
    if kinds == {"point", "line"}:
        return ("number", dist_point_line(pick("point")["p"], pick("line")))
    if kinds == {"point", "plane"}:
        return rule(dist_point_plane(pick("point")["p"], pick("plane")), "Der Punkt liegt in der Ebene")
    if kinds == {"point", "segment"}:
        return rule(dist_point_segment(pick("point")["p"], pick("segment")), "Der Punkt liegt auf der Strecke")
    if ka == kb == "line":
        c = cross(a["d"], b["d"])
        w = sub(b["p"], a["p"])
        d = abs(dot(c, w)) / length(c) if not is_zero(c) else length(cross(b["d"], w)) / length(b["d"])
        return rule(d, "Die Geraden schneiden sich, oder sind identisch")
    if kinds == {"line", "plane"}:
        g, e = pick("line"), pick("plane")
        d = ZERO if dot(g["d"], e["n"]) != 0 else dist_point_plane(g["p"], e)
        text = "Die Gerade schneidet die Ebene" if ka == "line" else \
            "Die Gerade schneidet die Ebene, oder liegt in der Ebene"
        return rule(d, text)
    if ka == kb == "plane":
        d = ZERO if not is_zero(cross(a["n"], b["n"])) else \
            dist_point_plane(mul(b["n"], -b["c"] / norm2(b["n"])), a)
        return rule(d, "Die Ebenen schneiden sich, oder sind identisch")
    if kinds == {"segment", "plane"}:
        s, e = pick("segment"), pick("plane")
        sa, sb = signed(e, s["a"]) / length(e["n"]), signed(e, s["b"]) / length(e["n"])
        d = ZERO if sa * sb <= 0 else min(abs(sa), abs(sb))
        return rule(d, "Die Strecke schneidet die Ebene")
    if kinds == {"point", "sphere"}:
        k = pick("sphere")
        return sphere_rule(length(sub(k["c"], pick("point")["p"])) - k["r"], "Der Punkt liegt in der Kugel",
                           "Der Punkt liegt auf der Kugel")
    if kinds == {"line", "sphere"}:
        k = pick("sphere")
        return sphere_rule(dist_point_line(k["c"], pick("line")) - k["r"], "Die Gerade schneidet die Kugel",
                           "Die Gerade berührt die Kugel")
    if kinds == {"plane", "sphere"}:
        k = pick("sphere")
        return sphere_rule(dist_point_plane(k["c"], pick("plane")) - k["r"], "Die Ebene schneidet die Kugel",
                           "Die Ebene berührt die Kugel")
    if ka == kb == "sphere":
        cc = length(sub(a["c"], b["c"]))
        d = cc - a["r"] - b["r"]
        if d < 0:
            e = cc - abs(a["r"] - b["r"])
            if e < 0:
                return ("sentence", "Eine Kugel liegt in der anderen", d)
            if e == 0:
                return ("sentence", "Die Kugeln berühren sich von innen", d)
            return ("sentence", "Die Kugeln schneiden sich", d)
        return ("sentence", "Die Kugeln berühren sich von außen", d) if d == 0 else ("number", d)
    raise ValueError((ka, kb))


def direction_of(o):
    if o["kind"] == "line":
        return o["d"]
    if o["kind"] == "segment":
        return sub(o["b"], o["a"])
    return None


def expected_angle(objs):
    a, b = objs
    da, db = direction_of(a), direction_of(b)
    if da is not None and db is not None:
        alpha = deg(acos(abs(dot(da, db)) / (length(da) * length(db))))
        return ("sentence", "Die Geraden schneiden sich nicht, oder sind identisch", alpha) if alpha == 0 \
            else ("number", alpha)
    if a["kind"] == b["kind"] == "plane":
        alpha = deg(acos(abs(dot(a["n"], b["n"])) / (length(a["n"]) * length(b["n"]))))
        return ("sentence", "Die Ebenen sind parallel", alpha) if alpha == 0 else ("number", alpha)
    pair = [o for o in objs if direction_of(o) is not None]
    planes = [o for o in objs if o["kind"] == "plane"]
    if len(pair) == 1 and len(planes) == 1:
        u, n = direction_of(pair[0]), planes[0]["n"]
        alpha = deg(asin(abs(dot(u, n)) / (length(u) * length(n))))
        return ("sentence", "Die Gerade ist parallel zur Ebene, oder liegt in der Ebene", alpha) if alpha == 0 \
            else ("number", alpha)
    return None


# ---- comparison ---------------------------------------------------------------

DISTANCE = re.compile(r"^Der Abstand ist .* \(~ (-?\d+,\d{3})\)$")
ANGLE = re.compile(r"^Der Winkel beträgt (\d+,\d)°$")


def close(x, y, scale=1.0):
    return abs(x - y) <= 2e-4 * max(1.0, abs(scale))


def close_vec(a, b):
    size = max([abs(v) for v in a] + [1.0])
    return all(close(x, y, size) for x, y in zip(a, b))


def on_line(x, p, d):
    """Distance of x from the line p + t·d, numerically."""
    w = [x[i] - p[i] for i in range(3)]
    c = [w[1] * d[2] - w[2] * d[1], w[2] * d[0] - w[0] * d[2], w[0] * d[1] - w[1] * d[0]]
    return (sum(v * v for v in c) / sum(v * v for v in d)) ** 0.5


def same_direction(a, b):
    la = sum(v * v for v in a) ** 0.5
    lb = sum(v * v for v in b) ** 0.5
    if la == 0 or lb == 0:
        return False
    c = sum(x * y for x, y in zip(a, b)) / (la * lb)
    return abs(abs(c) - 1) <= 1e-6


# Boundary cases (exact touching, an end point exactly in a plane) that the
# program decided the other way, as single precision may: counted, reported.
BOUNDARY = {"none": 0, "tiny": 0}


def near(a, b, e):
    return all(abs(x - y) <= e for x, y in zip(a, b))


def check_meet(expect, json_doc, name, said):
    objects = {o["name"]: o for o in json_doc["objects"]}
    made = [o for o in json_doc["objects"] if o["name"] == name]
    kind = expect[0]
    if kind == "touch" and not made and said == ["Keine Schnittmenge vorhanden"]:
        # Touching exactly: single precision may put it just outside.
        BOUNDARY["none"] += 1
        return None
    if kind == "none":
        if made or said != ["Keine Schnittmenge vorhanden"]:
            return "expected no common part, got %s / %s" % ([o["kind"] for o in made], said)
        return None
    if kind == "same":
        if made or said:
            return "expected nothing created and nothing said, got %s / %s" % ([o["kind"] for o in made], said)
        return None
    if said or len(made) != 1:
        return "expected one object %s, got %d and %s" % (name, len(made), said)
    o = made[0]
    v = o["values"]
    if kind == "points":
        want = [vnum(p) for p in expect[1]]
        if len(want) == 1:
            if o["kind"] != "Punkt":
                return "expected a point, got " + o["kind"]
            return None if close_vec(v["Coords"], want[0]) else "point %s, expected %s" % (v["Coords"], want[0])
        if o["kind"] != "Strecke" or o["mark"] != -2 or o["visible"]:
            return "expected a point pair (hidden segment), got %s mark %s" % (o["kind"], o["mark"])
        got = [objects[c]["values"]["Coords"] for c in o["children"] if c in objects]
        if len(got) != 2:
            return "point pair without its two end points: %s" % o["children"]
        if (close_vec(got[0], want[0]) and close_vec(got[1], want[1])) or \
                (close_vec(got[0], want[1]) and close_vec(got[1], want[0])):
            return None
        return "point pair %s, expected %s" % (got, want)
    if kind == "touch":
        at = vnum(expect[1])
        if o["kind"] == "Punkt" and close_vec(v["Coords"], at):
            return None
        # A circle or point pair shrunk to the touching point, within what
        # single precision can tell apart from touching.
        if o["kind"] == "Kreis" and near(v["Centre"], at, 1e-2) and abs(v["Radius"]) <= 1e-2:
            BOUNDARY["tiny"] += 1
            return None
        if o["kind"] == "Strecke" and o["mark"] == -2 and \
                all(near(objects[c]["values"]["Coords"], at, 1e-2) for c in o["children"] if c in objects):
            BOUNDARY["tiny"] += 1
            return None
        return "expected the touching point %s, got %s %s" % (at, o["kind"], v)
    if kind == "line":
        if o["kind"] != "Gerade":
            return "expected a line, got " + o["kind"]
        p, d = vnum(expect[1]), vnum(expect[2])
        if not same_direction(v["DirVector"], d) or on_line(v["BasePoint"], p, d) > 2e-4 * max(1.0, *map(abs, p)):
            return "line %s + t%s, expected %s + t%s" % (v["BasePoint"], v["DirVector"], p, d)
        return None
    if kind == "segment":
        if o["kind"] != "Strecke" or not o["visible"]:
            return "expected a segment, got " + o["kind"]
        a, b = vnum(expect[1]), vnum(expect[2])
        ok = (close_vec(v["StartPoint"], a) and close_vec(v["EndPoint"], b)) or \
             (close_vec(v["StartPoint"], b) and close_vec(v["EndPoint"], a))
        return None if ok else "segment %s-%s, expected %s-%s" % (v["StartPoint"], v["EndPoint"], a, b)
    if kind == "circle":
        if o["kind"] != "Kreis":
            return "expected a circle, got " + o["kind"]
        c, n, r = vnum(expect[1]), vnum(expect[2]), num(expect[3])
        if not close_vec(v["Centre"], c) or not close(v["Radius"], r, r) or \
                (r > 0 and not same_direction(v["Normal"], n)):
            return "circle %s n%s r %s, expected %s n%s r %s" % (v["Centre"], v["Normal"], v["Radius"], c, n, r)
        return None
    return "unknown expectation " + kind


def check_distance(expect, said):
    if len(said) != 1:
        return "distance: expected one message, got %s" % said
    text = said[0]
    m = DISTANCE.match(text)
    if expect[0] == "number":
        d = num(expect[1])
        if not m:
            return "distance: expected about %.4f, got %r" % (d, text)
        got = float(m.group(1).replace(",", "."))
        return None if abs(got - d) <= 0.0005 + 2e-6 * max(1.0, abs(d)) else \
            "distance: %r, expected %.6f" % (text, d)
    sentence, d = expect[1], num(expect[2])
    if text == sentence:
        return None
    # An exact zero may come out of single precision as a tiny number.
    if m and d == 0 and abs(float(m.group(1).replace(",", "."))) <= 0.0005:
        return None
    return "distance: expected %r, got %r" % (sentence, text)


def check_angle(expect, said):
    if expect is None:
        return None if not said else "angle: expected nothing, got %s" % said
    if len(said) != 1:
        return "angle: expected one message, got %s" % said
    text = said[0]
    m = ANGLE.match(text)
    alpha = num(expect[-1] if expect[0] == "sentence" else expect[1])
    if expect[0] == "number":
        if not m:
            return "angle: expected about %.3f°, got %r" % (alpha, text)
        got = float(m.group(1).replace(",", "."))
        return None if abs(got - alpha) <= 0.0501 else "angle: %r, expected %.4f°" % (text, alpha)
    if text == expect[1] or (m and float(m.group(1).replace(",", ".")) <= 0.05):
        return None
    return "angle: expected %r, got %r" % (expect[1], text)


# Coordinates stay small, as in school exercises: the program's fixed absolute
# tolerances (1e-6 for incidence) are met in single precision only while the
# numbers are not much larger than 1. Points about 10 away from the origin
# already fall outside them now and then (a point in a plane, the end point of
# a segment in a plane).
LIMIT = 6


def small(objs):
    for o in objs:
        points = [o[k] for k in ("p", "a", "b", "c") if k in o and o["kind"] != "plane"]
        if o["kind"] == "plane":
            points.append(mul(o["n"], -o["c"] / norm2(o["n"])))
        if o["kind"] == "sphere" and o["r"] > LIMIT:
            return False
        if any(abs(x) > LIMIT for p in points for x in p):
            return False
    return True


# ---- the session ----------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--count", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=20261214)
    parser.add_argument("--keep", help="write the command session to this file")
    args = parser.parse_args()
    # GEOMIRA_ORACLE_COUNT lowers the number of configurations for quick local runs.
    if int(os.environ.get("GEOMIRA_ORACLE_COUNT", "0") or 0) > 0:
        args.count = int(os.environ["GEOMIRA_ORACLE_COUNT"])

    dice = Dice(args.seed)
    configs = []
    lines = []
    for i in range(args.count):
        objs = dice.choice(GENERATORS)(dice)
        while not small(objs):
            objs = dice.choice(GENERATORS)(dice)
        names = ["A", "B", "C"][:len(objs)]
        block = ["no", "new"] + [command(n, o) for n, o in zip(names, objs)]
        block += ["select #d%d" % i, "select A B", "distance", "select #a%d" % i, "select A B", "angle",
                  "select #s%d" % i, "select " + " ".join(names), "intersect", "json"]
        lines += block
        configs.append((objs, names, block))
    session = "\n".join(lines) + "\n"
    if args.keep:
        with open(args.keep, "w", encoding="utf-8") as f:
            f.write(session)

    run = subprocess.run([args.cli, "run"], input=session.encode("utf-8"), capture_output=True, timeout=3000)
    out = run.stdout.decode("utf-8").splitlines()
    if run.returncode != 0:
        print("geomira-cli ended with status %d: %s" % (run.returncode, run.stderr.decode("utf-8")[-2000:]))
        return 1

    # Cut the output at the markers: distance, angle and intersection messages,
    # then the json line of each configuration.
    results = []
    current = None
    section = None
    for text in out:
        if text.startswith("question:"):
            continue
        marker = re.match(r'^message: Im Objektbaum gibt es keinen Eintrag "#([das])(\d+)"\.$', text)
        if marker:
            section = marker.group(1)
            if section == "d":
                current = {"d": [], "a": [], "s": [], "json": None}
                results.append(current)
            continue
        if text.startswith("{"):
            current["json"] = json.loads(text)
            continue
        if text.startswith("message: "):
            current[section].append(text[len("message: "):])
    if len(results) != len(configs):
        print("expected %d configurations in the output, found %d" % (len(configs), len(results)))
        return 1

    failures = 0
    counts = {}
    for (objs, names, block), got in zip(configs, results):
        kinds = "-".join(o["kind"] for o in objs)
        meet = expected_meet(objs)
        problems = []
        if len(objs) == 2:
            problems.append(check_distance(expected_distance(objs), got["d"]))
            problems.append(check_angle(expected_angle(objs), got["a"]))
        problems.append(check_meet(meet, got["json"], "S(%s)" % ";".join(names), got["s"]))
        problems = [p for p in problems if p]
        key = kinds + ":" + meet[0]
        counts[key] = counts.get(key, 0) + 1
        if problems:
            failures += 1
            if failures <= 40:
                print("MISMATCH " + kinds)
                print("  " + "\n  ".join(block))
                print("  -> " + "\n  -> ".join(problems))
    for key in sorted(counts):
        print("%-30s %5d" % (key, counts[key]))
    print("touching cases decided as no common part: %d; as a circle or pair shrunk to the point: %d"
          % (BOUNDARY["none"], BOUNDARY["tiny"]))
    print("%d passed, %d failed" % (len(configs) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
