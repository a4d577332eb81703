"""Artwork of the phono and emphasis equaliser."""

TYPES = ("100 / 500 / 1590 HZ", "70 / 500 / 2500 HZ", "50 / 353 / 3180 HZ", "RIAA", "50 / 15 US EMPHASIS")


def images(art):
    c = art.panel(393, 202, "KeshPhono")
    art.slot(c, 255, 73, 255, 125, 31, 25)
    for i, name in enumerate(TYPES):
        c.text(249, 73 + 12 + round(i * 52 / 4) - 3, name, align="right", color=(190, 192, 188), group=1)
    c.text(271, 58, "CURVE", align="center")
    c.text(10, 156, "PLAYBACK")
    c.text(214, 156, "PRODUCTION", align="right")
    return [
        ("background", c),
        ("sliderHandle", art.slider_handle(31, 25)),
        ("switchOff", art.toggle(204, 26, False)),
        ("switchOn", art.toggle(204, 26, True)),
    ]
