"""Artwork of the two-band parametric equaliser."""


def images(art):
    # The high band's gain knob reaches down to the bottom right corner: the brand word goes left.
    c = art.panel(633, 225, "KeshEQ2", logo="bottom left")
    for x, y, name in ((91, 122, "BW 1"), (23, 144, "FREQ 1"), (567, 122, "BW 2"), (499, 144, "FREQ 2"),
                       (91, 52, "LOW"), (567, 53, "HIGH")):
        art.knob_legend(c, x, y, name)
    # A band's gain knob sits right under its bandwidth knob: its legend goes to its left, under
    # the frequency knob.
    for x in (91, 567):
        c.text(x - 2, 190, "GAIN", align="right")
    # The shelves' frequency knobs sit too close to the top for a legend above them.
    art.knob_legend(c, 23, 23, "LOW HZ", above=False)
    art.knob_legend(c, 499, 24, "HIGH HZ", above=False)
    # The frame stands two pixels clear of the graph (x 165, y 10, 305 x 180): the curve is two
    # pixels wide and runs from the graph's left edge to its right one.
    art.recess(c, 163, 8, 309, 184)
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
