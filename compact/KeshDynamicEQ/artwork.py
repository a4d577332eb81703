"""Artwork of the dynamic equaliser."""

import math


def images(art):
    # The response graph takes the bottom of the editor, so the brand word goes to the top.
    c = art.panel(590, 339, "KeshDynamicEQ", logo="top right")
    for x, y, name in ((106, 131, "ATTACK"), (190, 131, "RELEASE"), (273, 131, "THRESHOLD"), (352, 131, "RATIO"),
                       (430, 131, "KNEE"), (382, 55, "MAX DB"), (509, 131, "SLEW"), (206, 55, "TARGET HZ"),
                       (282, 55, "WIDTH"), (105, 55, "DETECT HZ")):
        art.knob_legend(c, x, y, name)
    c.text(501, 54, "BOOST", align="left")
    c.text(501, 80, "SIDECHAIN", align="left")
    c.text(38, 60, "SECTION", align="center")
    # The frame stands clear of the graph's rectangle (x 8, y 184, 575 x 150): the frequency
    # markers are two pixels wide and reach its left edge at 20 Hz.
    art.recess(c, 5, 182, 580, 154)
    # Gain grid of the response graph: +-10 dB over the full height, 0 dB in the middle.
    for db in (-10, -5, 0, 5, 10):
        y = 184 + 75 - round(db * 7.5)
        for x in range(9, 582, 3):
            c.blend(x, min(max(y, 185), 332), (90, 94, 100, 255))
    for hz, label in ((100, "100"), (1000, "1K"), (10000, "10K")):
        x = 8 + round(575 * math.log(hz * 0.05) * 0.14476483)
        for y in range(186, 333, 3):
            c.blend(x, y, (90, 94, 100, 255))
        c.text(x + 3, 322, label, color=(150, 152, 150))
    return [
        ("background", c),
        ("knob", art.knob()),
        ("lowShelfUp", art.button(36, 26, "LOW", False)),
        ("lowShelfDown", art.button(36, 26, "LOW", True)),
        ("peakUp", art.button(36, 26, "PEAK", False)),
        ("peakDown", art.button(36, 26, "PEAK", True)),
        ("highShelfUp", art.button(36, 26, "HIGH", False)),
        ("highShelfDown", art.button(36, 26, "HIGH", True)),
        ("switchOff", art.toggle(22, 12, False)),
        ("switchOn", art.toggle(22, 12, True)),
    ]
