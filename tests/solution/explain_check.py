#!/usr/bin/env python3
"""Exact results of worked solutions checked against SymPy through geomira-cli.

Builds random configurations whose definition texts hold integers, fractions,
decimals and square roots, types them into one `geomira-cli run` session
(create the objects, then `explain ... --json`), reads back the school-notation
results and checks that each equals SymPy's exact value exactly (the symbolic
difference simplifies to 0) and that its decimal value matches.

Usage: explain_check.py --cli PATH [--count N] [--seed S] [--keep FILE]
Exit status 0 when every configuration matches, 1 otherwise.
"""
import argparse
import json
import os
import random
import re
import subprocess
import sys

import sympy
from sympy import Rational, sqrt, Abs

# ---- exact vectors ----------------------------------------------------------------


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def mul(k, a):
    return tuple(k * x for x in a)


def dot(a, b):
    return sum((x * y for x, y in zip(a, b)), Rational(0))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


X = sympy.Symbol("X")


def zero(x):
    """Exactly zero: a numeric look first, then the minimal polynomial decides."""
    x = sympy.sympify(x)
    if x.is_Rational:
        return x == 0
    if abs(sympy.N(x, 50)) > sympy.Float("1e-40"):
        return False
    y = sympy.expand(sympy.radsimp(x))
    if y == 0:
        return True
    nested = any(p.exp == Rational(1, 2) and not p.base.is_Rational for p in y.atoms(sympy.Pow))
    if not nested:
        # Sums of rational multiples of square roots of integers have one
        # expanded form: what is left is not zero.
        return False
    try:
        return sympy.minimal_polynomial(y, X) == X
    except Exception:  # noqa: BLE001 - fall back to the general simplifier
        return sympy.simplify(y) == 0


def is_zero(v):
    return all(zero(x) for x in v)


def length(v):
    return sqrt(dot(v, v))


def sign(x):
    """-1, 0 or 1, exactly."""
    if zero(x):
        return 0
    return 1 if sympy.N(x, 50) > 0 else -1


# ---- the texts a user types --------------------------------------------------------


class Dice:
    def __init__(self, seed):
        self.rng = random.Random(seed)

    # Set for the kinds whose SymPy check of nested roots would take minutes:
    # their texts hold integers, fractions and decimals (radii keep roots).
    no_roots = False

    def number(self, lo=-4, hi=4, roots=True):
        """A value and the text that defines it."""
        roots = roots and not self.no_roots
        r = self.rng.random()
        if r < 0.5 or not roots and r < 0.7:
            n = self.rng.randint(lo, hi)
            return Rational(n), str(n)
        if r < 0.7:
            q = self.rng.randint(2, 5)
            p = self.rng.randint(lo * q, hi * q)
            return Rational(p, q), "%d/%d" % (p, q)
        if r < 0.8 or not roots:
            n = self.rng.randint(2 * lo, 2 * hi)
            v = Rational(n, 4)
            text = ("%.2f" % (n / 4)).rstrip("0").rstrip(".").replace(".", ",")
            return v, text
        m = self.rng.choice([2, 3, 5, 6, 7])
        k = self.rng.choice([1, 1, 2, -1, -2])
        text = "sqrt(%d)" % m if k == 1 else "-sqrt(%d)" % m if k == -1 else "%d*sqrt(%d)" % (k, m)
        return k * sqrt(m), text

    def vec(self, roots=True):
        pairs = [self.number(roots=roots) for _ in range(3)]
        return tuple(p[0] for p in pairs), [p[1] for p in pairs]

    def direction(self, roots=True):
        while True:
            v, t = self.vec(roots)
            if not is_zero(v):
                return v, t

    def radius(self):
        r = self.rng.random()
        if r < 0.6:
            n = self.rng.randint(1, 5)
            return Rational(n), str(n)
        if r < 0.8:
            q = self.rng.randint(2, 3)
            p = self.rng.randint(q, 5 * q)
            return Rational(p, q), "%d/%d" % (p, q)
        m = self.rng.choice([2, 3, 5, 6, 7])
        return sqrt(m), "sqrt(%d)" % m

    def chance(self, p):
        return self.rng.random() < p


def point(d, name):
    p, t = d.vec()
    return {"kind": "point", "p": p}, "point %s %s" % (name, " ".join(t))


def line(d, name, through=None, direction=None):
    p, t = d.vec() if through is None else through
    u, s = d.direction() if direction is None else direction
    return {"kind": "line", "p": p, "u": u}, "line %s %s %s" % (name, " ".join(t), " ".join(s))


def plane(d, name):
    n, t = d.direction()
    k, kt = d.number()
    return {"kind": "plane", "n": n, "k": -k}, "plane %s %s %s" % (name, " ".join(t), kt)  # n·x = -K


def sphere(d, name):
    c, t = d.vec()
    r, rt = d.radius()
    return {"kind": "sphere", "c": c, "r": r}, "sphere %s %s %s" % (name, " ".join(t), rt)


def segment(d, name):
    a, at = d.vec()
    while True:
        b, bt = d.vec()
        if not is_zero(sub(b, a)):
            break
    return {"kind": "segment", "a": a, "b": b}, "segment %s %s %s" % (name, " ".join(at), " ".join(bt))


def circle(d, name):
    c, ct = d.vec()
    n, nt = d.direction(roots=False)  # whole or fractional normals: the program reads their direction exactly
    r, rt = d.radius()
    return {"kind": "circle", "c": c, "n": n, "r": r}, "circle %s %s %s %s" % (name, " ".join(ct), " ".join(nt), rt)


def sphere_at(c, ct, r, rt, name):
    return {"kind": "sphere", "c": c, "r": r}, "sphere %s %s %s" % (name, " ".join(ct), rt)


def text_of(v):
    """A value as a definition text for a special position (rationals only)."""
    v = sympy.nsimplify(v)
    if v.is_Integer:
        return str(v)
    if v.is_Rational:
        return "%d/%d" % (v.p, v.q)
    return None


# ---- expected results -------------------------------------------------------------------


def foot_on_plane(x, e):
    k = (e["k"] - dot(e["n"], x)) / dot(e["n"], e["n"])
    return add(x, mul(k, e["n"]))


def dist_point_plane(x, e):
    return Abs(dot(e["n"], x) - e["k"]) / length(e["n"])


def dist_point_line(x, g):
    return length(cross(sub(x, g["p"]), g["u"])) / length(g["u"])


def dist_point_segment(x, a, b):
    u = sub(b, a)
    t = dot(sub(x, a), u) / dot(u, u)
    if sign(t) < 0:
        return length(sub(x, a))
    if sign(t - 1) > 0:
        return length(sub(x, b))
    return length(sub(x, add(a, mul(t, u))))


def least(values):
    best = values[0]
    for v in values[1:]:
        if sign(v - best) < 0:
            best = v
    return best


def within(t):
    return sign(t) >= 0 and sign(t - 1) <= 0


def dist_segment(s, o):
    """A segment's distance from a line or a segment."""
    both = o["kind"] == "segment"
    a1, d1 = s["a"], sub(s["b"], s["a"])
    a2, d2 = (o["a"], sub(o["b"], o["a"])) if both else (o["p"], o["u"])
    c = cross(d1, d2)
    if not is_zero(c):
        r = sub(a1, a2)
        aa, bb, cc, dd, ee = dot(d1, d1), dot(d1, d2), dot(d2, d2), dot(d1, r), dot(d2, r)
        den = aa * cc - bb * bb
        t1, t2 = (bb * ee - cc * dd) / den, (aa * ee - bb * dd) / den
        if within(t1) and (not both or within(t2)):
            return Abs(dot(sub(a2, a1), c)) / length(c)
    if both:
        return least([dist_point_segment(s["a"], o["a"], o["b"]), dist_point_segment(s["b"], o["a"], o["b"]),
                      dist_point_segment(o["a"], s["a"], s["b"]), dist_point_segment(o["b"], s["a"], s["b"])])
    return least([dist_point_line(s["a"], o), dist_point_line(s["b"], o)])


def circle_plane(k):
    return {"kind": "plane", "n": k["n"], "k": dot(k["n"], k["c"])}


def meet_sphere_line(c, r, p, u, touch):
    """The points of the line p + t u at distance r from c, by the names the program gives them."""
    return expect("intersect", {"kind": "sphere", "c": c, "r": r}, {"kind": "line", "p": p, "u": u}, touch)


def expect(op, a, b, touch="B"):
    """Results by name: values (numbers or points); '*line' for a line result."""
    ka, kb = a["kind"], b["kind"]
    if op == "intersect":
        if ka == "line" and kb == "plane":
            nu = dot(b["n"], a["u"])
            if zero(nu):
                return {}
            t = (b["k"] - dot(b["n"], a["p"])) / nu
            return {"S": add(a["p"], mul(t, a["u"]))}
        if ka == "plane" and kb == "plane":
            if is_zero(cross(a["n"], b["n"])):
                return {}
            return {"s": ("line", a, b)}
        if ka == "line" and kb == "line":
            if is_zero(cross(a["u"], b["u"])):
                return {}
            # p + r u = q + s v: r from two rows with a non-zero determinant, then the third row.
            u, v, w = a["u"], b["u"], sub(b["p"], a["p"])
            for i, j in ((0, 1), (0, 2), (1, 2)):
                det = -u[i] * v[j] + u[j] * v[i]
                if not zero(det):
                    r = (-w[i] * v[j] + w[j] * v[i]) / det
                    s_ = (u[i] * w[j] - u[j] * w[i]) / det
                    break
            k = 3 - i - j
            if not zero(a["p"][k] + r * u[k] - b["p"][k] - s_ * v[k]):
                return {}
            return {"S": add(a["p"], mul(r, u))}
        if ka == "sphere" and kb == "plane":
            dd = dist_point_plane(a["c"], b)
            if sign(dd - a["r"]) > 0:
                return {}
            foot = foot_on_plane(a["c"], b)
            if zero(dd - a["r"]):
                return {"B": foot}
            return {"M'": foot, "ρ": sqrt(a["r"] ** 2 - dd ** 2)}
        if ka == "sphere" and kb == "line":
            pm = sub(b["p"], a["c"])
            qa, qb, qc = dot(b["u"], b["u"]), 2 * dot(b["u"], pm), dot(pm, pm) - a["r"] ** 2
            disc = qb ** 2 - 4 * qa * qc
            sd = sign(disc)
            if sd < 0:
                return {}
            roots = [-qb / (2 * qa)] if sd == 0 else [(-qb - sqrt(disc)) / (2 * qa), (-qb + sqrt(disc)) / (2 * qa)]
            pts = [add(b["p"], mul(r, b["u"])) for r in roots]
            if len(pts) == 1:
                return {touch: pts[0]}
            pts.sort(key=lambda p: [float(sympy.N(c, 30)) for c in p])
            return {"S1|S2": pts}
        if ka == "sphere" and kb == "sphere":
            e = length(sub(b["c"], a["c"]))
            if zero(e) or sign(e - a["r"] - b["r"]) > 0 or sign(e - Abs(a["r"] - b["r"])) < 0:
                return {}
            d = sub(b["c"], a["c"])
            plane_ = {"n": mul(2, d), "k": dot(b["c"], b["c"]) - dot(a["c"], a["c"]) - b["r"] ** 2 + a["r"] ** 2}
            return expect("intersect", a, dict(plane_, kind="plane"))
        if ka == "point" and kb in ("line", "plane"):
            on = is_zero(cross(sub(a["p"], b["p"]), b["u"])) if kb == "line" else zero(dot(b["n"], a["p"]) - b["k"])
            return {a["name"]: a["p"]} if on else {}
        if ka == "circle" and kb == "plane":
            e1, e2 = circle_plane(a), b
            u = cross(e1["n"], e2["n"])
            if is_zero(u):
                return {}
            uu = dot(u, u)
            nn = dot(e1["n"], e2["n"])
            p = add(mul((e1["k"] * dot(e2["n"], e2["n"]) - e2["k"] * nn) / uu, e1["n"]),
                    mul((e2["k"] * dot(e1["n"], e1["n"]) - e1["k"] * nn) / uu, e2["n"]))
            return meet_sphere_line(a["c"], a["r"], p, u, "B")
        if ka == "circle" and kb == "line":
            e = circle_plane(a)
            nu = dot(e["n"], b["u"])
            if zero(nu):
                if not zero(dot(e["n"], b["p"]) - e["k"]):
                    return {}
                return meet_sphere_line(a["c"], a["r"], b["p"], b["u"], "B")
            x = add(b["p"], mul((e["k"] - dot(e["n"], b["p"])) / nu, b["u"]))
            return {"S": x} if zero(dot(sub(x, a["c"]), sub(x, a["c"])) - a["r"] ** 2) else {}
    if op == "distance":
        if ka == "point" and kb == "segment":
            return {"d": dist_point_segment(a["p"], b["a"], b["b"])}
        if ka == "segment" and kb in ("segment", "line"):
            return {"d": dist_segment(a, b)}
        if ka == "segment" and kb == "plane":
            n = length(b["n"])
            da, db = (dot(b["n"], a["a"]) - b["k"]) / n, (dot(b["n"], a["b"]) - b["k"]) / n
            if sign(da) * sign(db) <= 0:
                return {"d": Rational(0)}
            return {"d": least([Abs(da), Abs(db)])}
        if ka == "segment" and kb == "sphere":
            return {"d": dist_point_segment(b["c"], a["a"], a["b"]) - b["r"]}
        if ka == "point" and kb == "point":
            return {"d": length(sub(b["p"], a["p"]))}
        if ka == "point" and kb == "line":
            return {"d": dist_point_line(a["p"], b)}
        if ka == "point" and kb == "plane":
            return {"d": dist_point_plane(a["p"], b)}
        if ka == "line" and kb == "line":
            n = cross(a["u"], b["u"])
            if is_zero(n):
                return {"d": dist_point_line(b["p"], a)}
            return {"d": Abs(dot(sub(b["p"], a["p"]), n)) / length(n)}
        if ka == "line" and kb == "plane":
            if not zero(dot(a["u"], b["n"])):
                return {"d": Rational(0)}
            return {"d": dist_point_plane(a["p"], b)}
        if ka == "plane" and kb == "plane":
            if not is_zero(cross(a["n"], b["n"])):
                return {"d": Rational(0)}
            x = mul(b["k"] / dot(b["n"], b["n"]), b["n"])
            return {"d": dist_point_plane(x, a)}
        if ka == "point" and kb == "sphere":
            return {"d": length(sub(b["c"], a["p"])) - b["r"]}
        if ka == "line" and kb == "sphere":
            return {"d": dist_point_line(b["c"], a) - b["r"]}
        if ka == "plane" and kb == "sphere":
            return {"d": dist_point_plane(b["c"], a) - b["r"]}
        if ka == "sphere" and kb == "sphere":
            return {"d": length(sub(b["c"], a["c"])) - a["r"] - b["r"]}
    if op == "angle":
        u = a["u"] if ka == "line" else a["n"]
        v = b["u"] if kb == "line" else b["n"]
        c = Abs(dot(u, v)) / (length(u) * length(v))
        return {("sin α" if ka != kb else "cos α"): c}
    raise ValueError((op, ka, kb))


# ---- configurations ----------------------------------------------------------------------


def gen(d):
    """(op, [objects], [commands]) with names A, B."""
    kind = d.rng.choice(["lp", "pp", "ll", "sp", "sl", "ss", "dpp", "dpl", "dpe", "dll", "dle", "dee", "dps",
                         "dls", "des", "dss", "all", "ale", "aee", "ipl", "ipe", "ke", "kl", "dpg", "dgg", "dgl",
                         "dge", "dgs"])
    op = {"d": "distance", "a": "angle"}.get(kind[0], "intersect")
    k = kind[1:] if kind[0] in "dai" else kind
    d.no_roots = kind in ("ipl", "ipe", "ke", "kl", "dpg", "dgg", "dgl", "dge", "dgs")
    special = d.chance(0.25)
    if kind in ("ipl", "ipe"):
        # A point on the object, or (most often) a random one.
        if kind == "ipl":
            b, cb = line(d, "B")
        else:
            b, cb = plane(d, "B")
        a, ca = point(d, "A")
        if d.chance(0.5) and kind == "ipl":
            t = Rational(d.rng.randint(-6, 6), d.rng.randint(1, 3))
            p = add(b["p"], mul(t, b["u"]))
            texts = [text_of(x) for x in p]
            if all(texts):
                a, ca = {"kind": "point", "p": p}, "point A %s" % " ".join(texts)
        if d.chance(0.5) and kind == "ipe":
            n, nt = d.direction(roots=False)
            x, xt = d.vec(roots=False)
            kt = text_of(-dot(n, x))
            b, cb = {"kind": "plane", "n": n, "k": dot(n, x)}, "plane B %s %s" % (" ".join(nt), kt)
            a, ca = {"kind": "point", "p": x}, "point A %s" % " ".join(xt)
        a["name"] = "A"
        return "intersect", [a, b], [ca, cb]
    if k == "ke":
        a, ca = circle(d, "A")
        b, cb = plane(d, "B")
        return op, [a, b], [ca, cb]
    if k == "kl":
        a, ca = circle(d, "A")
        b, cb = line(d, "B")
        if special:
            # The line through a point on the rim: the circle moved there.
            n, nt = d.direction(roots=False)
            w = cross(n, (Rational(d.rng.randint(-2, 2)), Rational(1), Rational(d.rng.randint(-2, 2))))
            s_, st = d.vec(roots=False)
            ww = dot(w, w)
            if not zero(ww) and ww.is_Integer:
                c = add(s_, w)
                ct = [text_of(x) for x in c]
                u, ut = d.direction(roots=False)
                p = sub(s_, u)
                pt = [text_of(x) for x in p]
                if all(ct) and all(pt):
                    a = {"kind": "circle", "c": c, "n": n, "r": sqrt(ww)}
                    ca = "circle A %s %s sqrt(%d)" % (" ".join(ct), " ".join(nt), ww)
                    b, cb = line(d, "B", through=(p, pt), direction=(u, ut))
        return op, [a, b], [ca, cb]
    if k == "pg":
        a, ca = point(d, "A")
        b, cb = segment(d, "B")
        return op, [a, b], [ca, cb]
    if k in ("gg", "gl", "ge", "gs"):
        a, ca = segment(d, "A")
        b, cb = {"g": segment, "l": line, "e": plane, "s": sphere}[k[1]](d, "B")
        return op, [a, b], [ca, cb]
    if k in ("lp", "le"):
        a, ca = line(d, "A")
        b, cb = plane(d, "B")
        if special:  # parallel or in the plane: a direction perpendicular to the normal, rational
            n, nt = d.direction(roots=False)
            u = cross(n, (Rational(1), Rational(2), Rational(3)))
            if not is_zero(u):
                a, ca = line(d, "A", direction=(u, [text_of(x) for x in u]))
                kk = -dot(n, a["p"]) if d.chance(0.5) else Rational(d.rng.randint(-3, 3))
                b = {"kind": "plane", "n": n, "k": -kk}
                kt = text_of(kk) if text_of(kk) else None
                if kt is None or not all(text_of(x) for x in a["p"]):
                    kk = Rational(1)
                    b["k"] = -kk
                    kt = "1"
                cb = "plane B %s %s" % (" ".join(nt), kt)
        return op, [a, b], [ca, cb]
    if k in ("pp", "ee"):
        a, ca = plane(d, "A")
        b, cb = plane(d, "B")
        if special:
            m = d.rng.choice([1, 2, -1])
            n = mul(m, a["n"])
            nts = [text_of(x) for x in n]
            if all(nts):
                kk = m * a["k"] if d.chance(0.5) else a["k"] + 1
                kt = text_of(-kk)
                if kt:
                    b = {"kind": "plane", "n": n, "k": kk}
                    cb = "plane B %s %s" % (" ".join(nts), kt)
        return op, [a, b], [ca, cb]
    if k == "ll":
        a, ca = line(d, "A")
        if special:
            # Through a point of A: they cut (or are parallel when the direction matches).
            p = add(a["p"], mul(d.rng.randint(-2, 2), a["u"]))
            pt = [text_of(x) for x in p]
            if all(pt):
                b, cb = line(d, "B", through=(p, pt))
                return op, [a, b], [ca, cb]
        b, cb = line(d, "B")
        return op, [a, b], [ca, cb]
    if k in ("sp", "es"):
        s, cs = sphere(d, "A" if k == "sp" else "B")
        e, ce = plane(d, "B" if k == "sp" else "A")
        return op, ([s, e] if k == "sp" else [e, s]), ([cs, ce] if k == "sp" else [ce, cs])
    if k in ("sl", "ls"):
        s, cs = sphere(d, "A" if k == "sl" else "B")
        g, cg = line(d, "B" if k == "sl" else "A")
        return op, ([s, g] if k == "sl" else [g, s]), ([cs, cg] if k == "sl" else [cg, cs])
    if k == "ss":
        a, ca = sphere(d, "A")
        b, cb = sphere(d, "B")
        return op, [a, b], [ca, cb]
    if k == "pp" or k == "pp":
        pass
    if k == "pe":
        a, ca = point(d, "A")
        b, cb = plane(d, "B")
        return op, [a, b], [ca, cb]
    if k == "pl":
        a, ca = point(d, "A")
        b, cb = line(d, "B")
        return op, [a, b], [ca, cb]
    if k == "ps":
        a, ca = point(d, "A")
        b, cb = sphere(d, "B")
        return op, [a, b], [ca, cb]
    raise ValueError(kind)


def gen_fixed(d):
    op, objs, cmds = gen(d)
    if op == "distance" and objs[0]["kind"] == "point" and objs[1]["kind"] == "point":
        pass
    return op, objs, cmds


# dpp is point–point: gen() maps "pp" to planes, so handle it apart.
def generate(d):
    d.no_roots = False
    if d.chance(1 / 28):
        a, ca = point(d, "A")
        b, cb = point(d, "B")
        return "distance", [a, b], [ca, cb]
    while True:
        try:
            return gen(d)
        except ValueError:
            continue


# ---- reading the program's school notation -----------------------------------------------


def parse_number(text):
    t = text.replace("\u2212", "-").replace("\u00B7", "*").strip()
    if t.startswith("\u2248"):
        raise ValueError("decimal instead of an exact value: " + text)
    t = re.sub(r"\u221A(\d+)", r"sqrt(\1)", t)
    t = t.replace("\u221A(", "sqrt(")
    t = re.sub(r"(\d)sqrt", r"\1*sqrt", t)
    t = re.sub(r"\)sqrt", r")*sqrt", t)
    return sympy.sympify(t, rational=True)


def parse_point(text):
    m = re.search(r"\(([^()]*(?:\([^()]*\)[^()]*)*)\)\s*$", text)
    inner = text[text.index("(") + 1:text.rindex(")")]
    parts = inner.split(" | ")
    if len(parts) != 3:
        raise ValueError("not a point: " + text)
    return tuple(parse_number(p) for p in parts)


def parse_line(text):
    body = text.split("=", 1)[1]
    point_text, dir_text = body.split(" + t\u00B7")
    return parse_point(point_text.strip()), parse_point(dir_text.strip())


def same(x, y):
    return zero(sympy.nsimplify(x) - y if not isinstance(x, sympy.Basic) else x - y)


def close(value, expected):
    e = float(sympy.N(expected, 30))
    return abs(value - e) <= 1e-6 * (1 + abs(e))


def check(op, objs, answer):
    """Empty when the answer matches, else what differs."""
    if "error" in answer:
        return "error: " + answer["error"]
    want = expect(op, objs[0], objs[1])
    got = {r["name"]: r for r in answer["result"]}
    if op == "angle":
        (name, value), = want.items()
        if name not in got:
            return "missing %s in %s" % (name, list(got))
        if not same(parse_number(got[name]["exact"]), value):
            return "%s: %s, expected %s" % (name, got[name]["exact"], value)
        if not close(got[name]["value"], value):
            return "%s value %s, expected %s" % (name, got[name]["value"], value)
        return ""
    if not want:
        if got:
            return "expected no common points, got %s (%s)" % (list(got), answer["position"])
        if not answer["position"]:
            return "no position sentence for an empty result"
        return ""
    if "S1|S2" in want:
        pts = want["S1|S2"]
        if "S1" not in got or "S2" not in got:
            return "expected two points, got %s" % list(got)
        mine = [parse_point(got["S1"]["exact"]), parse_point(got["S2"]["exact"])]
        mine.sort(key=lambda p: [float(sympy.N(c, 30)) for c in p])
        for m, w in zip(mine, pts):
            if not all(same(a, b) for a, b in zip(m, w)):
                return "points %s, expected %s" % (mine, pts)
        return ""
    for name, value in want.items():
        if name not in got:
            return "missing %s in %s (%s)" % (name, list(got), answer["position"])
        exact = got[name]["exact"]
        if isinstance(value, tuple) and value and value[0] == "line":
            _, a, b = value
            p, u = parse_line(exact)
            if not (zero(dot(a["n"], p) - a["k"]) and zero(dot(b["n"], p) - b["k"])):
                return "Aufpunkt %s not on both planes" % (p,)
            if not is_zero(cross(u, cross(a["n"], b["n"]))) or is_zero(u):
                return "direction %s not along the cut" % (u,)
            continue
        if isinstance(value, tuple):
            p = parse_point(exact)
            if not all(same(x, y) for x, y in zip(p, value)):
                return "%s = %s, expected %s" % (name, exact, value)
            if not all(close(v, y) for v, y in zip(got[name]["value"], value)):
                return "%s value %s, expected %s" % (name, got[name]["value"], value)
        else:
            if not same(parse_number(exact), value):
                return "%s = %s, expected %s" % (name, exact, sympy.nsimplify(value))
            if not close(got[name]["value"], value):
                return "%s value %s, expected %s" % (name, got[name]["value"], value)
    return ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--count", type=int, default=2400)
    parser.add_argument("--seed", type=int, default=20261215)
    parser.add_argument("--keep", help="write the command session to this file")
    args = parser.parse_args()
    if int(os.environ.get("GEOMIRA_ORACLE_COUNT", "0") or 0) > 0:
        args.count = int(os.environ["GEOMIRA_ORACLE_COUNT"])

    d = Dice(args.seed)
    configs = []
    lines = []
    for i in range(args.count):
        op, objs, cmds = generate(d)
        lines += ["no", "new"] + cmds + ["explain %s A B --json" % op]
        configs.append((op, objs, cmds))
    session = "\n".join(lines) + "\n"
    if args.keep:
        with open(args.keep, "w", encoding="utf-8") as f:
            f.write(session)
    run = subprocess.run([args.cli, "run"], input=session.encode("utf-8"), capture_output=True, timeout=3000)
    answers = [json.loads(l) for l in run.stdout.decode("utf-8").splitlines() if l.startswith("{\"title\"")]
    if run.returncode != 0 or len(answers) != len(configs):
        print("geomira-cli ended with status %d, %d answers for %d configurations: %s" %
              (run.returncode, len(answers), len(configs), run.stderr.decode("utf-8")[-2000:]))
        return 1
    failures = 0
    kinds = {}
    for (op, objs, cmds), answer in zip(configs, answers):
        key = op + " " + objs[0]["kind"] + "-" + objs[1]["kind"]
        kinds[key] = kinds.get(key, 0) + 1
        try:
            problem = check(op, objs, answer)
        except Exception as e:  # noqa: BLE001 - a reading failure is a mismatch
            problem = "cannot read: %r" % (e,)
        if problem:
            failures += 1
            if failures <= 20:
                print("MISMATCH: " + problem)
                print("  " + " / ".join(cmds) + " / explain " + op)
                print("  " + json.dumps(answer, ensure_ascii=False)[:600])
    for key in sorted(kinds):
        print("%-28s %d" % (key, kinds[key]))
    print("%d configurations, %d mismatches" % (len(configs), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
