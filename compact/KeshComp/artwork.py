"""Artwork of the compressor strips (mono and stereo share the layout)."""


def strip(art, title, stereo):
    c = art.panel(800, 107, title)
    for x, name in ((24, "ATTACK"), (108, "RELEASE"), (191, "THRESHOLD"), (270, "RATIO"), (348, "KNEE"),
                    (427, "SLEW")):
        art.knob_legend(c, x, 45, name)
    art.led_row_legend(c, 498, 15.5, 16, 19, "OUT")
    art.led_row_legend(c, 498, 15.5, 45, 12, "GR")
    art.output_scale(c, 498, 15.5, 31)
    c.text(526, 64, "SIDECHAIN")
    c.text(632, 80, "MAKEUP", align="right")
    if stereo:
        c.text(751, 76, "STEREO MAX", align="center")
    return [
        ("background", c),
        ("ledA", art.led(art.LED_RED)),
        ("ledB", art.led(art.LED_GREEN)),
        ("knob", art.knob()),
        ("switchOff", art.toggle(22, 12, False)),
        ("switchOn", art.toggle(22, 12, True)),
    ]


def images(art):
    return strip(art, "KeshComp", stereo=False)
