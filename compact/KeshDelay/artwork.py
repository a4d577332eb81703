"""Artwork of the mono delay."""


def images(art):
    c = art.panel(418, 290, "KeshDelay")
    for x, y, name in ((190, 79, "TIME MS"), (67, 79, "LPF HZ"), (66, 201, "GAIN DB"), (332, 231, "DRY/WET"),
                       (332, 138, "FEEDBACK")):
        art.knob_legend(c, x, y, name)
    c.text(54, 24, "INVERT")
    c.text(319, 70, "SYNC BPM", align="center")
    art.slot(c, 140, 165, 260, 165, 27, 23)
    c.text(207, 153, "DIVISOR", align="center")
    for i, label in enumerate(("1", "2", "4", "8", "16")):
        c.text(140 + 13 + i * 30, 191, label, align="center", color=(170, 172, 168))
    return [
        ("background", c),
        ("knob", art.knob()),
        ("invertOff", art.toggle(38, 26, False)),
        ("invertOn", art.toggle(38, 26, True)),
        ("syncOff", art.toggle(79, 26, False)),
        ("syncOn", art.toggle(79, 26, True)),
        ("sliderHandle", art.slider_handle(27, 23)),
    ]
