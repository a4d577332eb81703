#!/usr/bin/env python3
"""Writes patternfilter/engine/FactoryPatternData.cpp: the point texts of the factory
cutoff, resonance and paint patterns that the 40 programs load.

Every entry is either given literally below or made by one of four small generators
(smooth shapes, gates, waves, effects) from a fixed seed, to the point count that its
program needs. Run it again after changing a count or a generator:

    python3 patternfilter/tools/make_factory_patterns.py
"""

import math
import os
import random

# (cutoff points, resonance points) for table entries 0..38.
COUNTS = [
    (0, 0), (2, 2), (17, 6), (23, 2), (47, 2), (18, 18), (26, 16), (5, 10), (9, 6), (23, 9),
    (24, 1), (12, 2), (8, 36), (0, 0), (35, 15), (30, 1), (20, 20), (2, 32), (32, 2), (20, 3),
    (29, 29), (25, 26), (26, 2), (42, 1), (33, 1), (23, 1), (0, 0), (16, 4), (23, 1), (16, 2),
    (8, 5), (26, 1), (20, 3), (48, 3), (48, 1), (2, 48), (90, 2), (24, 2), (9, 6),
]

BOTTOM = "0 1 0 1 "

FIXED_CUTOFF = {
    1: "0.25 0.75 0 1 0.75 0.25 0 1 ",
    7: "0 0.25 -0.166 6 0.25 0.5625 0 1 0.25 0.1875 0.168 6 0.75 0.75 -0.2 3 1 0.25 0 1 ",
    17: "0 0.743074 0.16 7 0.5 0.200676 0.146 7",
    35: "0 0.125 0 1 1 0.75 0 1 ",
}
FIXED_RESONANCE = {
    1: "0.25 0.25 0 2 0.75 0.75 0 1 ",
    3: "0 1 -0.15 1 0.503257 0.335 0.172 1 ",
    10: "0 0.5675 0 1 ",
    23: BOTTOM,
    25: BOTTOM,
    28: BOTTOM,
    34: BOTTOM,
    36: "0 0.689744 0.32 1 1 0.346154 0 0 ",
}
# Entries that repeat another entry of the same table.
SAME_CUTOFF = {38: 8, 28: 25}
SAME_RESONANCE = {38: 8}

PAINT = [
    "0 1 0 1 1 0 0 1",
    "0.005 1 0 1 0.995 0 0 1",
    "0 1 0 1 0.5 0 0 1 1 1 0 1",
    "0.005 1 0 3 0.995 0 0 1",
    "0 1 -0.302 1 0.5 0 -0.37 1 1 1 0 1",
    "0.005 1 0.35 2 0.995 0 0 1",
    "0.25 1 0.2 2 0.75 0 0.2 2",
    "0 1 0 1 0 0 -0.25 1 0.25 1 0 1 0.25 0.375 -0.25 1 0.5 1 0 1 0.5 0 -0.25 1 0.75 1 0 1 "
    "0.75 0.375 -0.25 1 1 1 0 1",
]


def g(v):
    """A double as the standard stream writes it by default."""
    if v == 0:
        v = 0.0
    return "%g" % v


def text(points):
    return "".join("%s %s %s %d " % (g(x), g(y), g(t), ty) for x, y, t, ty in points)


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def smooth(n, rng):
    """Curves and S-curves through evenly spread points."""
    if n == 1:
        return [(0.0, round(rng.uniform(0.2, 0.8), 4), 0.0, 1)]
    pts = []
    for i in range(n):
        x = i / (n - 1)
        y = 0.5 + 0.4 * math.sin(2 * math.pi * (x + rng.uniform(-0.05, 0.05))) * rng.uniform(0.5, 1.0)
        t = round(rng.uniform(-0.4, 0.4), 3)
        pts.append((round(x, 6), round(clamp(y), 6), t, rng.choice((1, 1, 2))))
    return pts


def gate(n, rng):
    """Open and closed stretches joined by vertical steps: two points a hair apart in x."""
    if n == 1:
        return [(0.0, round(rng.uniform(0.0, 0.3), 4), 0.0, 1)]
    pts = []
    steps = n // 2
    open_y = round(rng.uniform(0.0, 0.15), 4)
    closed_y = round(rng.uniform(0.75, 1.0), 4)
    level = [open_y, closed_y]
    for s in range(steps):
        x = s / steps
        a, b = level[s % 2], level[(s + 1) % 2]
        if s == 0:
            pts.append((0.0, a, 0.0, 1))
            pts.append((1e-08, b, round(rng.uniform(-0.3, 0.3), 3), 1))
        else:
            pts.append((round(x, 6), a, 0.0, 1))
            pts.append((round(x, 6) + 1e-08, b, round(rng.uniform(-0.3, 0.3), 3), rng.choice((1, 1, 0))))
    if n % 2:
        pts.append((1.0, pts[-1][1], 0.0, 1))
    return pts


def wave(n, rng):
    """S-curves alternating between a crest and a trough."""
    if n == 1:
        return [(0.0, round(rng.uniform(0.3, 0.7), 4), 0.0, 2)]
    pts = []
    depth = rng.uniform(0.3, 0.5)
    for i in range(n):
        x = i / (n - 1)
        y = 0.5 + (depth if i % 2 else -depth)
        pts.append((round(x, 6), round(clamp(y), 6), round(rng.uniform(0.0, 0.3), 3), 2))
    return pts


def effect(n, rng):
    """Stairs, smooth stairs, pulses and holds at random levels."""
    if n == 1:
        return [(0.0, round(rng.uniform(0.0, 1.0), 4), 0.0, 1)]
    pts = []
    for i in range(n):
        x = i / (n - 1)
        ty = rng.choice((1, 1, 2, 0, 3, 6, 7))
        t = round(rng.uniform(-1.0, 1.0), 3) if ty in (3, 6, 7) else round(rng.uniform(-0.5, 0.5), 3)
        pts.append((round(x, 6), round(rng.uniform(0.0, 1.0), 6), t, ty))
    return pts


def family(entry):
    if 1 <= entry <= 12:
        return smooth
    if 14 <= entry <= 25:
        return gate
    if 27 <= entry <= 32:
        return wave
    return effect


def make_table(column, fixed, same, salt):
    table = []
    for entry, counts in enumerate(COUNTS):
        n = counts[column]
        if entry in same:
            table.append(table[same[entry]])
            continue
        if entry in fixed:
            table.append(fixed[entry])
            continue
        if n == 0:
            table.append("")
            continue
        rng = random.Random(salt * 1000 + entry)
        table.append(text(family(entry)(n, rng)))
    return table


def count_points(t):
    return len(t.split()) // 4


def main():
    cutoff = make_table(0, FIXED_CUTOFF, SAME_CUTOFF, 1)
    resonance = make_table(1, FIXED_RESONANCE, SAME_RESONANCE, 2)
    for entry, (nc, nr) in enumerate(COUNTS):
        assert count_points(cutoff[entry]) == nc, ("cutoff", entry)
        assert count_points(resonance[entry]) == nr, ("resonance", entry)
    assert sum(c for c, _ in COUNTS) == 861
    assert sum(r for _, r in COUNTS) == 321

    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "engine", "FactoryPatternData.cpp")
    with open(out, "w", newline="\n") as f:
        f.write("// Generated by patternfilter/tools/make_factory_patterns.py; do not edit.\n")
        f.write('#include "engine/FactoryPatterns.h"\n\n// clang-format off\nnamespace vorla::factory\n{\n\n')
        for name, table in (("kCutoffTable", cutoff), ("kResonanceTable", resonance), ("kPaintTable", PAINT)):
            f.write("const char* const %s[] = {\n" % name)
            for t in table:
                f.write('    "%s",\n' % t)
            f.write("};\n\n")
        f.write("} // namespace vorla::factory\n// clang-format on\n")


if __name__ == "__main__":
    main()
