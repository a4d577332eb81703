#!/usr/bin/env python3
"""Designs the six cabinet models of Troam and writes host/effects/cabinets/TroamModels.h.

A model is a list of (base, slope) pairs, one per history slot from slot 1: the slot's
weight at zero loudness and how the weight moves per unit of loudness. Each model is
fixed by its first four pairs and its last pair, by the sums of its bases and of its
slopes, and by the magnitude of its weights at seven frequencies (at loudness 0 and at
loudness 1, taken at a 44.1 kHz step rate). Everything in between is designed here:
the free weights start from a decaying pseudo-random shape, are fitted by least
squares to a magnitude curve through the given points that keeps falling above 8 kHz,
and are then moved by the smallest steps that a Gauss-Newton solver finds until the
sum and the seven magnitudes are met exactly. The loudness-1 list (base + slope) is
designed the same way; the slopes are its difference from the bases.

Run from the repository root: python3 tools/make_cabinet_models.py
Pure Python, no third-party modules; the output is the same on every run.
"""
import cmath
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host", "effects", "cabinets",
                   "TroamModels.h")

RATE = 44100.0
FREQS = [100.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0]

# name, number of weighted slots, first four pairs, last pair, sum of bases, sum of
# slopes, magnitudes in dB at loudness 0, the same at loudness 1.
MODELS = [
    ("HPStack", 82,
     [("1.2955048161047513", "0.19713872057074355"), ("1.4230256989546262", "0.30599505521284787"),
      ("1.2872819580419756", "0.23168333460446133"), ("0.8855378429082269", "0.14263256172918892")],
     ("0.08557960776024547", "-0.03482514309492527"), -1.8137, -5.1908,
     [9.2, 11.6, 17.1, 19.2, 13.6, 2.1, -3.8], [16.7, 6.6, 20.2, 23.0, 18.2, 3.5, -3.9]),
    ("Vintage", 82,
     [("1.316982503133084", "-0.08140616497621633"), ("1.4722901694991533", "-0.27680278993637253"),
      ("1.3041010908604496", "-0.3562911343204649"), ("0.8176621047455126", "-0.26808782337659753")],
     ("-0.16441643451155163", "-0.02314691954338197"), -5.3335, 3.4423,
     [14.5, 9.7, 15.5, 20.9, 11.4, 2.9, -4.1], [8.1, 6.6, 12.8, 18.0, 8.1, 2.9, -3.5]),
    ("Boutiqe", 82,
     [("1.3040658477616744", "-0.01410622186823351"), ("1.0935097415437356", "0.34478044709202327"),
      ("0.5228551005993826", "0.8422584283736357"), ("-0.00018126260714707", "1.0244653798905812")],
     ("-0.00523671715033842", "0.07068798057534148"), -3.1555, -3.0634,
     [10.3, 13.3, 9.2, 10.8, 12.4, 6.6, -2.9], [16.4, 19.5, 18.0, 13.8, 11.9, 0.9, -3.3]),
    ("Large C", 82,
     [("1.3181968080140456", "0.00362521700518292"), ("1.3773828412612792", "0.14134596126256205"),
      ("1.0995763722531162", "0.33199581815501555"), ("0.6202535889965626", "0.3747604204208814")],
     ("-0.05108041495077725", "0.01796071525570735"), -5.6752, -1.2562,
     [15.3, 11.9, 14.4, 14.1, 12.5, -2.3, -3.7], [17.5, 16.8, 16.5, 14.9, 14.1, 0.5, -4.0]),
    ("Small C", 82,
     [("1.4213307061985523", "-0.182709038131045"), ("1.4720968617187382", "-0.27954009590498585"),
      ("1.346480113312653", "-0.4717834355630196"), ("0.8213380403612458", "-0.41060189990353935")],
     ("0.06080831637644498", "-0.02909500789113911"), -4.5511, -0.0365,
     [13.7, 17.2, 14.8, 13.4, 13.5, 4.4, -2.8], [13.5, 15.1, 12.3, 9.2, 11.9, 4.5, -3.8]),
    ("ZhosPlam", 81,
     [("1.3547203140549424", "0.00220914099195157"), ("1.63534207755253", "-0.11406232654509685"),
      ("1.8233457569152587", "-0.42647194712964054"), ("1.8615638623540587", "-0.7674418788758659")],
     ("-0.1318345884510844", "0.06657454442471208"), -6.5878, 0.9732,
     [17.5, 23.3, 21.4, 23.7, 16.4, 0.9, -4.1], [15.7, 19.1, 19.8, 17.4, 15.6, -1.1, -4.1]),
]


def response(weights, freq):
    """The complex response of weights on slots 1..n at freq."""
    w = -2.0 * math.pi * freq / RATE
    return sum(v * cmath.exp(1j * w * (k + 1)) for k, v in enumerate(weights))


def solve(a, b):
    """Solves a x = b for a small dense system by Gaussian elimination with pivoting."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(c + 1, n):
            f = m[r][c] / m[c][c]
            for k in range(c, n + 1):
                m[r][k] -= f * m[c][k]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (m[r][n] - sum(m[r][k] * x[k] for k in range(r + 1, n))) / m[r][r]
    return x


class Lcg:
    """A small deterministic generator, so the design is the same on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return self.state / 2147483648.0 * 2.0 - 1.0


def desired_db(freq, db, dc_db):
    """The designed magnitude in dB: through the seven given points (linear in log
    frequency between them), from the constant-history gain at 0 Hz up to the first
    point, and falling on past the last one."""
    if freq <= FREQS[0]:
        return dc_db + (db[0] - dc_db) * freq / FREQS[0]
    for i in range(len(FREQS) - 1):
        if freq <= FREQS[i + 1]:
            t = math.log(freq / FREQS[i]) / math.log(FREQS[i + 1] / FREQS[i])
            return db[i] + (db[i + 1] - db[i]) * t
    return db[-1] - 12.0 * (freq - FREQS[-1]) / (RATE / 2.0 - FREQS[-1])


def shape_fit(fixed_head, fixed_tail, length, total, db, x):
    """Moves the free weights towards the designed magnitude over the whole band by
    least squares (the phase of the target taken from the current response each round),
    with a little ridge so that the weights stay moderate."""
    free = length - 5
    grid = [RATE / 2.0 * i / 220.0 for i in range(221)]
    dc_db = 20.0 * math.log10(abs(total))
    target = [10.0 ** (desired_db(f, db, dc_db) / 20.0) for f in grid]
    weight = [40.0 if f == 0.0 else 1.0 for f in grid]
    omegas = [-2.0 * math.pi * f / RATE for f in grid]
    fixed = list(fixed_head) + [0.0] * free + [fixed_tail]
    fixed_h = [response(fixed, f) for f in grid]
    # Free slot k (0-based) is history slot k + 5; the normal matrix depends on k - l only.
    r = [sum(w * math.cos(o * d) for w, o in zip(weight, omegas)) for d in range(free)]
    ridge = 0.02 * r[0]
    normal = [[r[abs(k - l)] + (ridge if k == l else 0.0) for l in range(free)] for k in range(free)]
    for _ in range(40):
        weights = list(fixed_head) + x + [fixed_tail]
        rhs = [0.0] * free
        for fi, f in enumerate(grid):
            h = response(weights, f)
            phase = cmath.phase(h) if abs(h) > 1e-12 else 0.0
            want = target[fi] * cmath.exp(1j * phase) - fixed_h[fi]
            o = omegas[fi]
            for k in range(free):
                rhs[k] += weight[fi] * (cmath.exp(-1j * o * (k + 5)) * want).real
        x = solve(normal, rhs)
    return x


def exact_fit(fixed_head, fixed_tail, length, total, db, x):
    """Meets the sum and the seven magnitudes exactly, by the smallest Gauss-Newton steps."""
    free = length - 5
    points = list(zip(FREQS, [10.0 ** (d / 20.0) for d in db]))

    def full(xs):
        return list(fixed_head) + xs + [fixed_tail]

    for _ in range(200):
        weights = full(x)
        residual = [sum(weights) - total]
        rows = [[1.0] * free]
        for f, mag in points:
            h = response(weights, f)
            a = abs(h)
            residual.append(a - mag)
            w = -2.0 * math.pi * f / RATE
            rows.append([(h.conjugate() * cmath.exp(1j * w * (k + 5))).real / max(a, 1e-9)
                         for k in range(free)])
        if max(abs(r) for r in residual) < 1e-13:
            break
        gram = [[sum(ra[k] * rb[k] for k in range(free)) for rb in rows] for ra in rows]
        for i in range(len(gram)):
            gram[i][i] += 1e-9
        y = solve(gram, residual)
        step = [sum(rows[i][k] * y[i] for i in range(len(rows))) for k in range(free)]
        scale = 1.0
        biggest = max(abs(s) for s in step)
        if biggest > 0.5:
            scale = 0.5 / biggest
        x = [xi - scale * si for xi, si in zip(x, step)]
    return x


def design(fixed_head, fixed_tail, length, total, db, seed):
    """Free weights of slots 5..length-1 meeting the sum and the magnitudes."""
    rng = Lcg(seed)
    free = length - 5
    start = abs(fixed_head[-1])
    end = abs(fixed_tail)
    x = []
    for i in range(free):
        t = (i + 1) / (free + 1)
        envelope = start * (end / start) ** t if start > 0 and end > 0 else 0.5 * (1.0 - t) + 0.05
        x.append(envelope * 0.6 * rng.next())
    x = shape_fit(fixed_head, fixed_tail, length, total, db, x)
    x = exact_fit(fixed_head, fixed_tail, length, total, db, x)
    weights = list(fixed_head) + x + [fixed_tail]
    assert abs(sum(weights) - total) < 1e-12, "sum not met"
    for f, d in zip(FREQS, db):
        got = 20.0 * math.log10(abs(response(weights, f)))
        assert abs(got - d) < 1e-9, (f, got, d)
    return x


def fmt(v):
    text = repr(float(v))
    return text if ("e" in text or "." in text) else text + ".0"


def main():
    lines = [
        "// The six cabinet models of Troam, written by tools/make_cabinet_models.py: do not edit by",
        "// hand. Each list holds one (base, slope) pair per history slot from slot 1; the weight of",
        "// slot k is base + slope * loudness.",
        "#pragma once",
        "",
        "namespace taviromnivar::Troam",
        "{",
        "// clang-format off",
        "struct WeightPair",
        "{",
        "    double base;",
        "    double slope;",
        "};",
        "",
    ]
    names = []
    for number, (name, length, head, tail, sum_base, sum_slope, db0, db1) in enumerate(MODELS, start=1):
        base_head = [float(b) for b, _ in head]
        loud_head = [float(b) + float(s) for b, s in head]
        base_tail = float(tail[0])
        loud_tail = float(tail[0]) + float(tail[1])
        bases = design(base_head, base_tail, length, sum_base, db0, 1000 + number)
        louds = design(loud_head, loud_tail, length, sum_base + sum_slope, db1, 2000 + number)
        pairs = [(b, s) for b, s in head]
        pairs += [(fmt(b), fmt(l - b)) for b, l in zip(bases, louds)]
        pairs.append(tail)
        ident = "kModel" + str(number)
        names.append(ident)
        lines.append("// " + name + ": slots 1 to " + str(length) + ".")
        lines.append("inline constexpr WeightPair " + ident + "[] = {")
        for b, s in pairs:
            lines.append("    {" + b + ", " + s + "},")
        lines.append("};")
        lines.append("")
    lines.append("// clang-format on")
    lines.append("} // namespace taviromnivar::Troam")
    with open(OUT, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
