#!/usr/bin/env python3
"""Exact expected results for random geometric configurations.

Builds configurations with small rational coordinates (integers and halves,
so that every input is exact in single precision, except radii that are square
roots) and computes with SymPy's exact arithmetic what two objects have in
common, how far apart they are and the angle between them. Writes one JSON
object per line:

  {"op": "intersect" | "distance" | "angle", "a": OBJECT, "b": OBJECT, "expect": ...}

OBJECT is one of
  {"kind": "point", "p": [x1, x2, x3]}
  {"kind": "segment", "a": [...], "b": [...]}
  {"kind": "line", "p": [...], "d": [...]}
  {"kind": "plane", "n": [...], "c": c}                  (n·x + c = 0)
  {"kind": "circle", "c": [...], "n": [...], "r": r}
  {"kind": "sphere", "c": [...], "r": r}

An intersection is expected as
  {"kind": "none"} | {"kind": "points", "points": [P] or [P, Q]}
  | {"kind": "segment", "ends": [A, B]} | {"kind": "line", "p": P, "d": D}
  | {"kind": "plane", ...} | {"kind": "circle", "c": C, "n": N, "r": r}
  | {"kind": "sphere", ...}
a distance as {"value": d, "sentences": [S, T]} (d: the gap between surfaces
for spheres, negative inside; S and T: the sentence shown instead of the
number for the order a, b and for b, a, or null), an angle as
{"value": degrees} in [0, 90].

The common part follows the program's conventions: a point inside a sphere
meets it (a point on its surface does not); two collinear segments that share
only an end point do not meet; spheres touching from inside meet in a point.

Usage: geometry_oracle.py [--seed S] [--count N]
"""
import argparse
import json
import random
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from exact_vectors import add, cross, dot, mul, norm2, sub  # noqa: E402

import sympy
from sympy import Rational, sqrt

ZERO = Rational(0)


# ---- exact vectors -------------------------------------------------------

def zero(x):
    x = sympy.sympify(x)
    if x.is_Rational:
        return x == 0
    return sympy.simplify(x) == 0


def is_zero(v):
    return all(zero(x) for x in v)


def num(x):
    return float(sympy.N(x, 30))


def vec(v):
    return [num(x) for x in v]


def sign(x):
    x = sympy.sympify(x)
    if not x.is_Rational:
        x = sympy.simplify(x)
    if x == 0:
        return 0
    return 1 if x > 0 else -1


# ---- random objects ------------------------------------------------------

def rnd_num(rng, lo=-3, hi=3):
    return Rational(rng.randint(2 * lo, 2 * hi), 2) if rng.random() < 0.3 else Rational(rng.randint(lo, hi))


def rnd_point(rng):
    return tuple(rnd_num(rng) for _ in range(3))


def rnd_dir(rng):
    while True:
        d = tuple(Rational(rng.randint(-2, 2)) for _ in range(3))
        if not is_zero(d):
            return d


def rnd_radius(rng):
    choice = rng.random()
    if choice < 0.6:
        return Rational(rng.randint(1, 6), 2)
    return sqrt(Rational(rng.randint(1, 12)))


def make_point(p):
    return {"kind": "point", "p": p}


def make_segment(a, b):
    return {"kind": "segment", "a": a, "b": b}


def make_line(p, d):
    return {"kind": "line", "p": p, "d": d}


def make_plane(n, c):
    return {"kind": "plane", "n": n, "c": c}


def make_circle(c, n, r):
    return {"kind": "circle", "c": c, "n": n, "r": r}


def make_sphere(c, r):
    return {"kind": "sphere", "c": c, "r": r}


def plane_through(p, n):
    return make_plane(n, -dot(n, p))


def rnd_object(rng, kind, near=None):
    """A random object; `near` (a point) is put on it now and then."""
    base = near if near is not None and rng.random() < 0.5 else rnd_point(rng)
    if kind == "point":
        return make_point(base)
    if kind == "segment":
        d = rnd_dir(rng)
        t = Rational(rng.choice([0, 1, 2, 4]), 4)
        return make_segment(sub(base, mul(d, t)), add(base, mul(d, 1 - t)))
    if kind == "line":
        d = rnd_dir(rng)
        return make_line(add(base, mul(d, rnd_num(rng, -1, 1))), d)
    if kind == "plane":
        return plane_through(base, rnd_dir(rng))
    if kind == "circle":
        n = rnd_dir(rng)
        if near is not None and rng.random() < 0.5:
            # A circle through `near`.
            c = rnd_point(rng)
            v = sub(near, c)
            if is_zero(v):
                return make_circle(c, n, rnd_radius(rng))
            n2 = cross(v, rnd_dir(rng))
            if is_zero(n2):
                n2 = cross(v, (1, 2, 3))
            return make_circle(c, n2, sqrt(norm2(v)))
        return make_circle(base, n, rnd_radius(rng))
    if kind == "sphere":
        if near is not None and rng.random() < 0.3:
            c = rnd_point(rng)
            r = sqrt(norm2(sub(near, c)))
            if r != 0:
                return make_sphere(c, r)
        return make_sphere(base, rnd_radius(rng))
    raise ValueError(kind)


# ---- exact intersections -------------------------------------------------

NONE = {"kind": "none"}


def points(*ps):
    uniq = []
    for p in ps:
        if not any(is_zero(sub(p, q)) for q in uniq):
            uniq.append(p)
    if not uniq:
        return NONE
    return {"kind": "points", "points": uniq}


def on_segment(p, a, b):
    ab = sub(b, a)
    ap = sub(p, a)
    if not is_zero(cross(ap, ab)):
        return False
    t = dot(ap, ab)
    return sign(t) >= 0 and sign(t - norm2(ab)) <= 0


def on_line(p, q, d):
    return is_zero(cross(sub(p, q), d))


def line_meet(q1, d1, q2, d2):
    """('same'|'none'|'point', point)."""
    if is_zero(cross(d1, d2)):
        return ("same", None) if on_line(q2, q1, d1) else ("none", None)
    w = sub(q2, q1)
    if not zero(dot(cross(d1, d2), w)):
        return ("none", None)
    c = cross(d1, d2)
    t = dot(cross(w, d2), c) / norm2(c)
    return ("point", add(q1, mul(d1, t)))


def line_plane(q, d, n, c):
    nd = dot(n, d)
    if zero(nd):
        return ("same", None) if zero(dot(n, q) + c) else ("none", None)
    t = -(dot(n, q) + c) / nd
    return ("point", add(q, mul(d, t)))


def line_sphere_points(q, d, centre, r):
    """Points of a line on a sphere's surface, in the line's direction."""
    t0 = dot(sub(centre, q), d) / norm2(d)
    foot = add(q, mul(d, t0))
    a2 = norm2(sub(centre, foot))
    s = sign(r ** 2 - a2)
    if s < 0:
        return []
    if s == 0:
        return [foot]
    h = sqrt(r ** 2 - a2) / sqrt(norm2(d))
    return [add(foot, mul(d, -h)), add(foot, mul(d, h))]


def on_circle(p, c, n, r):
    v = sub(p, c)
    return zero(dot(v, n)) and zero(norm2(v) - r ** 2)


def plane_plane(n1, c1, n2, c2):
    d = cross(n1, n2)
    if is_zero(d):
        # parallel: identical when a point of the first lies in the second
        p = mul(n1, -c1 / norm2(n1))
        return ("same", None) if zero(dot(n2, p) + c2) else ("none", None)
    # a point on both planes: the one nearest the origin
    m = sympy.Matrix([list(n1), list(n2), list(d)])
    rhs = sympy.Matrix([-c1, -c2, 0])
    p = tuple(m.LUsolve(rhs))
    return ("line", (p, d))


def circle_plane_of(k):
    return k["n"], -dot(k["n"], k["c"])


def intersect(a, b):
    order = ["point", "segment", "line", "plane", "circle", "sphere"]
    if order.index(a["kind"]) > order.index(b["kind"]):
        a, b = b, a
    ka, kb = a["kind"], b["kind"]
    if ka == "point":
        p = a["p"]
        if kb == "point":
            return points(p) if is_zero(sub(p, b["p"])) else NONE
        if kb == "segment":
            return points(p) if on_segment(p, b["a"], b["b"]) else NONE
        if kb == "line":
            return points(p) if on_line(p, b["p"], b["d"]) else NONE
        if kb == "plane":
            return points(p) if zero(dot(b["n"], p) + b["c"]) else NONE
        if kb == "circle":
            return points(p) if on_circle(p, b["c"], b["n"], b["r"]) else NONE
        if kb == "sphere":
            return points(p) if sign(norm2(sub(p, b["c"])) - b["r"] ** 2) < 0 else NONE
    if ka == "segment":
        A, B = a["a"], a["b"]
        d = sub(B, A)
        if kb == "segment":
            what, x = line_meet(A, d, b["a"], sub(b["b"], b["a"]))
            if what == "point":
                return points(x) if on_segment(x, A, B) and on_segment(x, b["a"], b["b"]) else NONE
            if what == "none":
                return NONE
            # collinear: the overlap as parameters along d
            ts = sorted([ZERO, Rational(1)])
            u = [dot(sub(b["a"], A), d) / norm2(d), dot(sub(b["b"], A), d) / norm2(d)]
            lo = max(ts[0], min(u))
            hi = min(ts[1], max(u))
            if sign(hi - lo) <= 0:
                return NONE
            return {"kind": "segment", "ends": [add(A, mul(d, lo)), add(A, mul(d, hi))]}
        if kb == "line":
            what, x = line_meet(A, d, b["p"], b["d"])
            if what == "same":
                return {"kind": "segment", "ends": [A, B]}
            return points(x) if what == "point" and on_segment(x, A, B) else NONE
        if kb == "plane":
            what, x = line_plane(A, d, b["n"], b["c"])
            if what == "same":
                return {"kind": "segment", "ends": [A, B]}
            return points(x) if what == "point" and on_segment(x, A, B) else NONE
        if kb == "circle":
            pts = line_circle_points(A, d, b)
            return points(*[p for p in pts if on_segment(p, A, B)])
        if kb == "sphere":
            pts = line_sphere_points(A, d, b["c"], b["r"])
            return points(*[p for p in pts if on_segment(p, A, B)])
    if ka == "line":
        q, d = a["p"], a["d"]
        if kb == "line":
            what, x = line_meet(q, d, b["p"], b["d"])
            if what == "same":
                return {"kind": "line", "p": q, "d": d}
            return points(x) if what == "point" else NONE
        if kb == "plane":
            what, x = line_plane(q, d, b["n"], b["c"])
            if what == "same":
                return {"kind": "line", "p": q, "d": d}
            return points(x) if what == "point" else NONE
        if kb == "circle":
            return points(*line_circle_points(q, d, b))
        if kb == "sphere":
            return points(*line_sphere_points(q, d, b["c"], b["r"]))
    if ka == "plane":
        if kb == "plane":
            what, x = plane_plane(a["n"], a["c"], b["n"], b["c"])
            if what == "same":
                return dict(b)
            if what == "none":
                return NONE
            return {"kind": "line", "p": x[0], "d": x[1]}
        if kb == "circle":
            n2, c2 = circle_plane_of(b)
            what, x = plane_plane(a["n"], a["c"], n2, c2)
            if what == "same":
                return dict(b)
            if what == "none":
                return NONE
            return points(*line_sphere_points(x[0], x[1], b["c"], b["r"]))
        if kb == "sphere":
            n, c = a["n"], a["c"]
            dist = (dot(n, b["c"]) + c) / sqrt(norm2(n))
            s = sign(b["r"] ** 2 - dist ** 2)
            foot = sub(b["c"], mul(n, (dot(n, b["c"]) + c) / norm2(n)))
            if s < 0:
                return NONE
            if s == 0:
                return points(foot)
            return {"kind": "circle", "c": foot, "n": n, "r": sqrt(b["r"] ** 2 - dist ** 2)}
    if ka == "circle":
        if kb == "circle":
            return circle_circle(a, b)
        if kb == "sphere":
            return circle_sphere(a, b)
    if ka == "sphere" and kb == "sphere":
        return sphere_sphere(a, b)
    raise ValueError((ka, kb))


def line_circle_points(q, d, k):
    n, c = circle_plane_of(k)
    what, x = line_plane(q, d, n, c)
    if what == "none":
        return []
    if what == "point":
        return [x] if on_circle(x, k["c"], k["n"], k["r"]) else []
    return line_sphere_points(q, d, k["c"], k["r"])


def circle_circle(k1, k2):
    n1, c1 = circle_plane_of(k1)
    n2, c2 = circle_plane_of(k2)
    what, x = plane_plane(n1, c1, n2, c2)
    if what == "none":
        return NONE
    if what == "line":
        pts = line_sphere_points(x[0], x[1], k1["c"], k1["r"])
        return points(*[p for p in pts if zero(norm2(sub(p, k2["c"])) - k2["r"] ** 2)])
    d = sub(k2["c"], k1["c"])
    dd = norm2(d)
    if dd == 0:
        return dict(k1) if zero(k1["r"] - k2["r"]) else NONE
    h = (dd + k1["r"] ** 2 - k2["r"] ** 2) / (2 * dd)
    m = add(k1["c"], mul(d, h))
    s2 = k1["r"] ** 2 - h ** 2 * dd
    s = sign(s2)
    if s < 0:
        return NONE
    if s == 0:
        return points(m)
    w = cross(n1, d)
    w = mul(w, sqrt(s2) / sqrt(norm2(w)))
    return points(sub(m, w), add(m, w))


def sphere_sphere(a, b):
    d = sub(b["c"], a["c"])
    dd = norm2(d)
    ra, rb = a["r"], b["r"]
    if dd == 0:
        return dict(a) if zero(ra - rb) else NONE
    if sign(dd - (ra + rb) ** 2) > 0 or sign(dd - (ra - rb) ** 2) < 0:
        return NONE
    h = (dd + ra ** 2 - rb ** 2) / (2 * dd)
    centre = add(a["c"], mul(d, h))
    s2 = sympy.simplify(ra ** 2 - h ** 2 * dd)
    if sign(s2) == 0:
        return points(centre)
    return {"kind": "circle", "c": centre, "n": d, "r": sqrt(s2)}


def circle_sphere(k, K):
    # The circle lies on the sphere when its centre is the foot of the sphere's
    # centre on the circle's plane and r² + |C - Ck|² = R².
    v = sub(k["c"], K["c"])
    if is_zero(cross(v, k["n"])) and zero(norm2(v) + k["r"] ** 2 - K["r"] ** 2):
        return dict(k)
    n, c = circle_plane_of(k)
    cut = intersect(make_plane(n, c), K)
    if cut["kind"] == "none":
        return NONE
    if cut["kind"] == "points":
        return points(*[p for p in cut["points"] if on_circle(p, k["c"], k["n"], k["r"])])
    return circle_circle(make_circle(cut["c"], k["n"], cut["r"]), k)


# ---- exact distances and angles -------------------------------------------

def dist_point_line(p, q, d):
    return sqrt(norm2(cross(sub(p, q), d)) / norm2(d))


def dist_point_segment(p, a, b):
    ab = sub(b, a)
    t = dot(sub(p, a), ab)
    if norm2(ab) != 0 and sign(t) >= 0 and sign(t - norm2(ab)) <= 0:
        return dist_point_line(p, a, ab)
    return sympy.Min(sqrt(norm2(sub(p, a))), sqrt(norm2(sub(p, b))))


def dist_point_plane(p, n, c):
    return abs(dot(n, p) + c) / sqrt(norm2(n))


def dist_segment_segment(a1, b1, a2, b2):
    d1, d2 = sub(b1, a1), sub(b2, a2)
    c = cross(d1, d2)
    best = [dist_point_segment(a1, a2, b2), dist_point_segment(b1, a2, b2),
            dist_point_segment(a2, a1, b1), dist_point_segment(b2, a1, b1)]
    if not is_zero(c):
        r = sub(a1, a2)
        aa, bb, cc, dd, ee = dot(d1, d1), dot(d1, d2), dot(d2, d2), dot(d1, r), dot(d2, r)
        den = aa * cc - bb * bb
        t1 = (bb * ee - cc * dd) / den
        t2 = (aa * ee - bb * dd) / den
        if 0 <= t1 <= 1 and 0 <= t2 <= 1:
            best.append(abs(dot(c, sub(a2, a1))) / sqrt(norm2(c)))
    return sympy.Min(*best)


def dist_segment_line(a, b, q, d):
    ab = sub(b, a)
    c = cross(ab, d)
    if not is_zero(c):
        # the foot on the segment's carrier of the common perpendicular
        t = dot(cross(sub(q, a), d), c) / norm2(c)
        if 0 <= t <= 1:
            return abs(dot(c, sub(q, a))) / sqrt(norm2(c))
    return sympy.Min(dist_point_line(a, q, d), dist_point_line(b, q, d))


def circle_min(k, target):
    """The least of target(point) over the circle, in high precision."""
    import mpmath
    mpmath.mp.dps = 40
    c = mp_vec(k["c"])
    n = mp_vec(k["n"])
    r = mpmath.mpf(str(sympy.N(k["r"], 45)))
    ln = mpmath.sqrt(sum(x * x for x in n))
    n = [x / ln for x in n]
    axis = [1, 0, 0] if abs(n[0]) < 0.6 else [0, 1, 0]
    e1 = [n[1] * axis[2] - n[2] * axis[1], n[2] * axis[0] - n[0] * axis[2], n[0] * axis[1] - n[1] * axis[0]]
    l1 = mpmath.sqrt(sum(x * x for x in e1))
    e1 = [x / l1 for x in e1]
    e2 = [n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2], n[0] * e1[1] - n[1] * e1[0]]

    def f(phi):
        p = [c[i] + r * (mpmath.cos(phi) * e1[i] + mpmath.sin(phi) * e2[i]) for i in range(3)]
        return target(p)

    samples = 720
    step = 2 * mpmath.pi / samples
    vals = [f(i * step) for i in range(samples)]
    best = min(vals)
    for i in range(samples):
        if vals[i] <= vals[i - 1] and vals[i] <= vals[(i + 1) % samples]:
            lo, hi = (i - 1) * step, (i + 1) * step
            g = (mpmath.sqrt(5) - 1) / 2
            x1, x2 = hi - g * (hi - lo), lo + g * (hi - lo)
            f1, f2 = f(x1), f(x2)
            for _ in range(120):
                if f1 <= f2:
                    hi, x2, f2 = x2, x1, f1
                    x1 = hi - g * (hi - lo)
                    f1 = f(x1)
                else:
                    lo, x1, f1 = x1, x2, f2
                    x2 = lo + g * (hi - lo)
                    f2 = f(x2)
            best = min(best, f1, f2)
    return float(mpmath.sqrt(max(best, 0)))


def mp_vec(v):
    import mpmath
    return [mpmath.mpf(str(sympy.N(x, 45))) for x in v]


def line_target(q, d):
    import mpmath
    q, d = mp_vec(q), mp_vec(d)
    dd = sum(x * x for x in d)

    def f(p):
        w = [p[i] - q[i] for i in range(3)]
        t = sum(w[i] * d[i] for i in range(3)) / dd
        return sum((w[i] - t * d[i]) ** 2 for i in range(3))
    return f


def segment_target(a, b):
    a, b = mp_vec(a), mp_vec(b)
    d = [b[i] - a[i] for i in range(3)]
    dd = sum(x * x for x in d)

    def f(p):
        w = [p[i] - a[i] for i in range(3)]
        t = sum(w[i] * d[i] for i in range(3)) / dd if dd else 0
        t = min(max(t, 0), 1)
        return sum((w[i] - t * d[i]) ** 2 for i in range(3))
    return f


def distance(a, b):
    order = ["point", "segment", "line", "plane", "circle", "sphere"]
    if order.index(a["kind"]) > order.index(b["kind"]):
        a, b = b, a
    ka, kb = a["kind"], b["kind"]
    if ka == "point":
        p = a["p"]
        if kb == "point":
            return sqrt(norm2(sub(p, b["p"])))
        if kb == "segment":
            return dist_point_segment(p, b["a"], b["b"])
        if kb == "line":
            return dist_point_line(p, b["p"], b["d"])
        if kb == "plane":
            return dist_point_plane(p, b["n"], b["c"])
        if kb == "circle":
            n = b["n"]
            v = sub(p, b["c"])
            h = dot(v, n) / sqrt(norm2(n))
            rho = sqrt(norm2(v) - h ** 2)
            return sqrt((rho - b["r"]) ** 2 + h ** 2)
        if kb == "sphere":
            return sqrt(norm2(sub(p, b["c"]))) - b["r"]
    if ka == "segment":
        A, B = a["a"], a["b"]
        if kb == "segment":
            return dist_segment_segment(A, B, b["a"], b["b"])
        if kb == "line":
            return dist_segment_line(A, B, b["p"], b["d"])
        if kb == "plane":
            sa = dot(b["n"], A) + b["c"]
            sb = dot(b["n"], B) + b["c"]
            if sign(sa) * sign(sb) <= 0:
                return ZERO
            return sympy.Min(abs(sa), abs(sb)) / sqrt(norm2(b["n"]))
        if kb == "circle":
            return circle_min(b, segment_target(A, B))
        if kb == "sphere":
            return dist_point_segment(b["c"], A, B) - b["r"]
    if ka == "line":
        q, d = a["p"], a["d"]
        if kb == "line":
            c = cross(d, b["d"])
            if is_zero(c):
                return dist_point_line(b["p"], q, d)
            return abs(dot(c, sub(b["p"], q))) / sqrt(norm2(c))
        if kb == "plane":
            if not zero(dot(d, b["n"])):
                return ZERO
            return dist_point_plane(q, b["n"], b["c"])
        if kb == "circle":
            return circle_min(b, line_target(q, d))
        if kb == "sphere":
            return dist_point_line(b["c"], q, d) - b["r"]
    if ka == "plane":
        if kb == "plane":
            if not is_zero(cross(a["n"], b["n"])):
                return ZERO
            p = mul(b["n"], -b["c"] / norm2(b["n"]))
            return dist_point_plane(p, a["n"], a["c"])
        if kb == "sphere":
            return dist_point_plane(b["c"], a["n"], a["c"]) - b["r"]
    if ka == "sphere" and kb == "sphere":
        return sqrt(norm2(sub(a["c"], b["c"]))) - a["r"] - b["r"]
    return None


SENTENCE_AT_ZERO = {
    ("point", "plane"): "Der Punkt liegt in der Ebene",
    ("point", "segment"): "Der Punkt liegt auf der Strecke",
    ("point", "circle"): "Der Punkt liegt auf dem Kreis",
    ("segment", "segment"): "Die Strecken schneiden sich",
    ("segment", "line"): "Die Strecke schneidet die Gerade",
    ("segment", "plane"): "Die Strecke schneidet die Ebene",
    ("segment", "circle"): "Die Strecke schneidet den Kreis",
    ("line", "line"): "Die Geraden schneiden sich, oder sind identisch",
    ("line", "circle"): "Die Gerade schneidet den Kreis",
    ("plane", "plane"): "Die Ebenen schneiden sich, oder sind identisch",
}
SPHERE_SENTENCES = {
    "point": ("Der Punkt liegt in der Kugel", "Der Punkt liegt auf der Kugel"),
    "segment": ("Die Strecke schneidet die Kugel", "Die Strecke berührt die Kugel"),
    "line": ("Die Gerade schneidet die Kugel", "Die Gerade berührt die Kugel"),
    "plane": ("Die Ebene schneidet die Kugel", "Die Ebene berührt die Kugel"),
}


def distance_sentence(first, second, d):
    """The sentence shown instead of the distance d, or None for the number."""
    order = ["point", "segment", "line", "plane", "circle", "sphere"]
    lo, hi = sorted([first, second], key=lambda o: order.index(o["kind"]))
    kinds = (lo["kind"], hi["kind"])
    if hi["kind"] == "circle" and lo["kind"] in ("line", "segment"):
        # the least distance is found numerically; zero exactly when they meet
        s = 0 if intersect(lo, hi)["kind"] != "none" else 1
    else:
        s = sign(d)
    if kinds == ("sphere", "sphere"):
        if s > 0:
            return None
        if s == 0:
            return "Die Kugeln berühren sich von außen"
        e = sign(sqrt(norm2(sub(lo["c"], hi["c"]))) - abs(lo["r"] - hi["r"]))
        if e < 0:
            return "Eine Kugel liegt in der anderen"
        if e == 0:
            return "Die Kugeln berühren sich von innen"
        return "Die Kugeln schneiden sich"
    if hi["kind"] == "sphere":
        inside, touching = SPHERE_SENTENCES[lo["kind"]]
        return inside if s < 0 else (touching if s == 0 else None)
    if kinds == ("line", "plane"):
        if s != 0:
            return None
        if first["kind"] == "line":
            return "Die Gerade schneidet die Ebene"
        return "Die Gerade schneidet die Ebene, oder liegt in der Ebene"
    if s == 0 and kinds in SENTENCE_AT_ZERO:
        return SENTENCE_AT_ZERO[kinds]
    return None


def direction(o):
    if o["kind"] == "line":
        return o["d"]
    if o["kind"] == "segment":
        return sub(o["b"], o["a"])
    return None


def angle(a, b):
    da, db = direction(a), direction(b)
    if da is not None and db is not None:
        u, v, to_plane = da, db, False
    elif a["kind"] == "plane" and b["kind"] == "plane":
        u, v, to_plane = a["n"], b["n"], False
    elif da is not None and b["kind"] == "plane":
        u, v, to_plane = da, b["n"], True
    elif a["kind"] == "plane" and db is not None:
        u, v, to_plane = db, a["n"], True
    else:
        return None
    cosine = abs(dot(u, v)) / sqrt(norm2(u) * norm2(v))
    degrees = sympy.acos(cosine) * 180 / sympy.pi
    return 90 - degrees if to_plane else degrees


# ---- output ----------------------------------------------------------------

def out_object(o):
    r = {"kind": o["kind"]}
    for key, value in o.items():
        if key == "kind":
            continue
        r[key] = vec(value) if isinstance(value, tuple) else num(value)
    return r


def out_result(res):
    kind = res["kind"]
    if kind == "none":
        return res
    if kind == "points":
        return {"kind": "points", "points": [vec(p) for p in res["points"]]}
    if kind == "segment":
        return {"kind": "segment", "ends": [vec(p) for p in res["ends"]]}
    if kind == "line":
        return {"kind": "line", "p": vec(res["p"]), "d": vec(res["d"])}
    if kind == "circle":
        return {"kind": "circle", "c": vec(res["c"]), "n": vec(res["n"]), "r": num(res["r"])}
    return out_object(res)


KINDS = ["point", "segment", "line", "plane", "circle", "sphere"]
MEASURED = [(a, b) for a in KINDS for b in KINDS
            if KINDS.index(a) <= KINDS.index(b)
            and not (a == "circle" and b in ("circle", "sphere")) and not (a == "plane" and b == "circle")]
ANGLED = [("line", "line"), ("segment", "line"), ("segment", "segment"), ("plane", "plane"),
          ("line", "plane"), ("segment", "plane")]


def carrier(o):
    if o["kind"] == "line":
        return o["p"], o["d"]
    return o["a"], sub(o["b"], o["a"])


def related(rng, a, kb):
    """An object of kind kb in a special position to a, or None."""
    ka = a["kind"]
    if ka in ("line", "segment") and kb in ("line", "segment"):
        q, d = carrier(a)
        if rng.random() < 0.5:
            # on the same carrier (collinear), or parallel to it
            shift = (ZERO, ZERO, ZERO) if rng.random() < 0.6 else cross(d, rnd_dir(rng))
            t0 = Rational(rng.randint(-6, 6), 4)
            t1 = t0 + Rational(rng.choice([-1, 1]) * rng.randint(1, 6), 4)
            p0 = add(add(q, mul(d, t0)), shift)
            p1 = add(add(q, mul(d, t1)), shift)
            if kb == "segment":
                return make_segment(p0, p1)
            return make_line(p0, sub(p1, p0))
    if ka in ("line", "segment") and kb == "plane" and rng.random() < 0.5:
        q, d = carrier(a)
        n = cross(d, rnd_dir(rng))
        if not is_zero(n):
            lift = ZERO if rng.random() < 0.6 else rnd_num(rng, -2, 2)
            return make_plane(n, -dot(n, q) + lift)
    if ka == "plane" and kb == "plane" and rng.random() < 0.4:
        f = Rational(rng.choice([-2, -1, 1, 2, 3]))
        return make_plane(mul(a["n"], f), a["c"] * f + (ZERO if rng.random() < 0.5 else Rational(1)))
    if ka in ("line", "segment", "plane", "sphere", "point") and kb == "sphere" and rng.random() < 0.4:
        # a sphere touching a, or with a great circle in a plane
        c = rnd_point(rng)
        if ka == "point":
            d2 = norm2(sub(c, a["p"]))
        elif ka == "plane":
            d2 = (dot(a["n"], c) + a["c"]) ** 2 / norm2(a["n"])
            if rng.random() < 0.3:
                c = sub(c, mul(a["n"], (dot(a["n"], c) + a["c"]) / norm2(a["n"])))
                d2 = ZERO
        elif ka == "sphere":
            d2 = norm2(sub(c, a["c"]))
            if d2 == 0:
                return None
            r = sqrt(d2) - a["r"] if rng.random() < 0.5 else sqrt(d2) + a["r"]
            r = abs(r)
            return make_sphere(c, r) if r != 0 else None
        else:
            q, d = carrier(a)
            d2 = norm2(cross(sub(c, q), d)) / norm2(d)
        if d2 == 0:
            return make_sphere(c, rnd_radius(rng))
        return make_sphere(c, sqrt(d2))
    if ka == "circle" and kb == "circle" and rng.random() < 0.5:
        # coplanar with a
        n = a["n"]
        v = cross(n, rnd_dir(rng))
        if is_zero(v):
            return None
        c = add(a["c"], mul(v, Rational(rng.randint(-4, 4), 4)))
        return make_circle(c, mul(n, rng.choice([-1, 1, 2])), rnd_radius(rng))
    return None


def case(rng):
    roll = rng.random()
    if roll < 0.6:
        ka, kb = rng.choice(KINDS), rng.choice(KINDS)
        op = "intersect"
    elif roll < 0.85:
        ka, kb = rng.choice(MEASURED)
        op = "distance"
    else:
        ka, kb = rng.choice(ANGLED)
        op = "angle"
    shared = rnd_point(rng)
    a = rnd_object(rng, ka, shared)
    b = related(rng, a, kb) or rnd_object(rng, kb, shared)
    if op == "intersect":
        expect = out_result(intersect(a, b))
    elif op == "distance":
        d = distance(a, b)
        expect = {"value": num(d), "sentences": [distance_sentence(a, b, d), distance_sentence(b, a, d)]}
    else:
        expect = {"value": num(angle(a, b))}
    return {"op": op, "a": out_object(a), "b": out_object(b), "expect": expect}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=2000)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    written = 0
    while written < args.count:
        try:
            line = json.dumps(case(rng))
        except sympy.core.facts.InconsistentAssumptions:
            # Some SymPy releases trip over their own assumption system on
            # irrational radii; such a draw says nothing about us, so take the next.
            continue
        print(line)
        written += 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
