#!/usr/bin/env python3
"""Designs the two all-pass chains of the "FShifter" filter type: two chains of
first-order all-passes whose outputs stay 90 degrees apart over a wide band, so that
cos/sin mixing of the pair moves every frequency by the same amount.

A first-order all-pass (p - s) / (p + s) turns the phase of a frequency w by
-2 atan(w / p). In log frequency u = ln w the phase difference of two chains is a sum of
shifted arctangent steps, and its error from 90 degrees can be made equiripple over
|u| <= ln(span) / 2 by moving the poles (a Remez exchange on the pole positions). The poles
come out relative to the geometric middle of the band, so one design serves every sample
rate: the engine scales them to the middle of its band in bilinear (tan) frequency.

The image that a phase error e leaves beside the shifted tone is tan(e / 2) of it. Run
again after changing the stage count or the span, and paste the printed table into
patternfilter/engine/filters/EngineAllPass.cpp:

    python3 tools/design_shifter_allpasses.py [stages per chain] [span]
"""

import math
import sys

# The small dense solver of the cabinet design script serves here too.
from make_cabinet_models import solve


def step(u, p):
    """Phase lag of one all-pass with log pole p at log frequency u, in radians / 2."""
    return math.atan2(1.0, math.exp(p - u))


def error(u, poles):
    """Phase of the leading chain minus the lagging chain, minus 90 degrees.

    The poles are sorted and alternate between the chains; the lowest belongs to the
    lagging chain."""
    lagging, leading = poles[0::2], poles[1::2]
    d = 2.0 * sum(step(u, p) for p in lagging) - 2.0 * sum(step(u, p) for p in leading)
    return d - 0.5 * math.pi


def limited(steps, largest):
    big = max(abs(s) for s in steps)
    return steps if big <= largest else [s * largest / big for s in steps]


def least_squares(poles, half, grid=400, rounds=60):
    """Gauss-Newton on the squared error: a start with the right number of ripples."""
    us = [-half + 2.0 * half * i / grid for i in range(grid + 1)]
    n, h = len(poles), 1e-7
    for _ in range(rounds):
        r = [error(u, poles) for u in us]
        jac = []
        for k in range(n):
            moved = poles[:]
            moved[k] += h
            jac.append([(error(u, moved) - r[j]) / h for j, u in enumerate(us)])
        normal = [[sum(a * b for a, b in zip(jac[i], jac[k])) for k in range(n)] for i in range(n)]
        grad = [-sum(a * b for a, b in zip(jac[i], r)) for i in range(n)]
        steps = limited(solve(normal, grad), 0.3)
        poles = sorted(p + s for p, s in zip(poles, steps))
        if max(abs(s) for s in steps) < 1e-10:
            break
    return poles


def extremes(poles, half, grid=4000):
    """Band edges and the interior turning points of the error."""
    us = [-half + 2.0 * half * i / grid for i in range(grid + 1)]
    es = [error(u, poles) for u in us]
    found = [us[0]]
    for i in range(1, grid):
        a, b, c = es[i - 1], es[i], es[i + 1]
        if (b - a) * (c - b) < 0.0:
            curve = a - 2.0 * b + c
            found.append(us[i] + (0.5 * (a - c) / curve * (2.0 * half / grid) if curve else 0.0))
    found.append(us[-1])
    return found


def remez(poles, half, rounds=60):
    """Moves the poles until the error alternates with one magnitude at n + 1 points."""
    n, h = len(poles), 1e-8
    for _ in range(rounds):
        points = extremes(poles, half)
        if len(points) != n + 1:
            raise RuntimeError("expected %d turning points, found %d" % (n + 1, len(points)))
        ripple = sum(abs(error(u, poles)) for u in points) / len(points)

        def residual(x):
            return [error(u, x[:n]) + (-1) ** j * x[n] for j, u in enumerate(points)]

        x = poles + [ripple]
        f = residual(x)
        cols = []
        for k in range(n + 1):
            moved = x[:]
            moved[k] += h
            fk = residual(moved)
            cols.append([(a - b) / h for a, b in zip(fk, f)])
        steps = limited(solve([[cols[k][j] for k in range(n + 1)] for j in range(n + 1)], [-v for v in f]), 0.2)
        poles = sorted(p + s for p, s in zip(poles, steps[:n]))
        if max(abs(s) for s in steps) < 1e-12:
            break
    return poles


def main():
    stages = int(sys.argv[1]) if len(sys.argv) > 1 else 8
    span = float(sys.argv[2]) if len(sys.argv) > 2 else 4500.0
    n = 2 * stages
    half = 0.5 * math.log(span)
    start = [-1.1 * half + 2.2 * half * (i + 0.5) / n for i in range(n)]
    poles = remez(least_squares(start, half), half)

    dense = 20000
    worst = max(abs(error(-half + 2.0 * half * i / dense, poles)) for i in range(dense + 1))
    print("// %d + %d first-order all-passes, span %.0f:1" % (stages, stages, span))
    print("// phase error within +-%.5f degrees, image %.1f dB" %
          (math.degrees(worst), 20.0 * math.log10(math.tan(0.5 * worst))))
    for name, chain in (("kLeadingPoles", poles[1::2]), ("kLaggingPoles", poles[0::2])):
        values = ", ".join("%.9e" % math.exp(p) for p in chain)
        print("constexpr std::array<double, QuadraturePair::kStages> %s = {%s};" % (name, values))


if __name__ == "__main__":
    main()
