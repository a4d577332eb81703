#!/usr/bin/env python3
"""Draws the three interface icons of the effect host into res/.

clipper.svg: a soft-clipped wave drawn as one filled outline (the band around the
curve), mono.svg: one ring, stereo.svg: two overlapping rings. Run from the
repository root: python3 tools/make_icons.py
"""
import math
import os

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")


def clipped_wave(x):
    # Two periods across the width, driven into a tanh curve so the crests flatten.
    phase = (x - 18.0) / 480.0 * 2.0 * math.pi * 2.0
    return 160.0 - 118.0 * math.tanh(2.6 * math.sin(phase)) / math.tanh(2.6)


def clipper_svg():
    half = 15.0
    steps = 240
    xs = [18.0 + 480.0 * i / steps for i in range(steps + 1)]
    upper, lower = [], []
    for x in xs:
        h = 0.5
        y = clipped_wave(x)
        dy = (clipped_wave(x + h) - clipped_wave(x - h)) / (2.0 * h)
        n = math.hypot(1.0, dy)
        nx, ny = -dy / n, 1.0 / n
        upper.append((x - nx * half, y - ny * half))
        lower.append((x + nx * half, y + ny * half))
    points = upper + lower[::-1]
    d = "M" + " L".join("%.1f %.1f" % p for p in points[:1])
    d += "".join(" L%.1f %.1f" % p for p in points[1:]) + " Z"
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="516" height="320" viewBox="0 0 516 320">\n'
            '  <path fill="#ffffff" d="%s"/>\n'
            '</svg>\n' % d)


def rings_svg(width, centres):
    rings = "".join('  <circle cx="%g" cy="25" r="19" fill="none" stroke="#ffffff" stroke-width="5"/>\n' % c
                    for c in centres)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="50" viewBox="0 0 %d 50">\n'
            '%s</svg>\n' % (width, width, rings))


def main():
    files = {
        "clipper.svg": clipper_svg(),
        "mono.svg": rings_svg(50, [25]),
        "stereo.svg": rings_svg(74, [25, 49]),
    }
    for name, text in files.items():
        with open(os.path.join(RES, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
