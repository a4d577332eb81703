"""Artwork of the look-ahead limiter."""

import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "keshcomp_artwork", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "KeshComp", "artwork.py"))
_strip = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_strip)


def images(art):
    c = art.panel(561, 107, "KeshMaximX2")
    for x, name in ((27, "RELEASE"), (110, "THRESHOLD"), (192, "INPUT GAIN")):
        art.knob_legend(c, x, 46, name)
    art.led_row_legend(c, 256, 15.5, 18, 19, "OUT")
    art.led_row_legend(c, 256, 15.5, 47, 12, "GR")
    _strip.output_scale(art, c, 256, 15.5, 33)
    c.text(349, 66, "LOOK-AHEAD 480 SAMPLES", align="center", color=(150, 152, 150))
    return [
        ("background", c),
        ("ledA", art.led(art.LED_RED)),
        ("ledB", art.led(art.LED_GREEN)),
        ("knob", art.knob()),
    ]
