"""Artwork of the binaural panner: a head seen from above with the azimuth knob, the elevation
knob beside a side view, and the width knob."""

import math


def images(art):
    c = art.panel(332, 229, "KeshHeadX2")
    # Top view: the head and the azimuth arc from -120 to 120 degrees.
    cx, cy = 250, 140
    c.disc(cx, cy, 26, lambda dx, dy: (70, 74, 80, 255))
    c.disc(cx, cy - 27, 5, lambda dx, dy: (70, 74, 80, 255))
    for deg in range(-120, 121, 30):
        a = math.radians(deg)
        c.line(cx + 34 * math.sin(a), cy - 34 * math.cos(a), cx + 40 * math.sin(a), cy - 40 * math.cos(a), 1.5,
               art.ACCENT + (255,))
    c.text(cx - 46, cy + 30, "L", align="center")
    c.text(cx + 46, cy + 30, "R", align="center")
    art.knob_legend(c, 229, 33, "AZIMUTH")
    art.knob_legend(c, 62, 78, "ELEVATION")
    art.knob_legend(c, 45, 170, "WIDTH")
    return [
        ("background", c),
        ("knob", art.knob()),
    ]
