"""Artwork of the two-band parametric equaliser."""


def images(art):
    c = art.panel(633, 225, "KeshEQ2")
    for x, y, name in ((91, 172, "GAIN 1"), (91, 122, "BW 1"), (23, 144, "FREQ 1"), (567, 172, "GAIN 2"),
                       (567, 122, "BW 2"), (499, 144, "FREQ 2"), (91, 52, "LOW"), (23, 23, "LOW HZ"),
                       (567, 53, "HIGH"), (499, 24, "HIGH HZ")):
        art.knob_legend(c, x, y, name)
    art.recess(c, 165, 10, 305, 180)
    for y in range(28, 190, 18):
        for x in range(166, 469, 3):
            c.blend(x, y, (70, 74, 80, 255))
    art.slot(c, 211, 204, 288, 204, 13, 13)
    c.text(205, 207, "OUT", align="right")
    c.text(310, 207, "-12 +12 DB")
    return [
        ("background", c),
        ("knob", art.knob()),
        ("sliderHandle", art.slider_handle(13, 13)),
    ]
