"""Artwork of the look-ahead limiter."""


def images(art):
    c = art.panel(561, 107, "KeshMaximX2")
    # "INPUT" rather than "INPUT GAIN": the longer legend would reach over the gain meter's legend.
    for x, name in ((27, "RELEASE"), (110, "THRESHOLD"), (192, "INPUT")):
        art.knob_legend(c, x, 46, name)
    art.led_row_legend(c, 256, 15.5, 18, 19, "OUT")
    art.led_row_legend(c, 256, 15.5, 47, 12, "GR")
    art.output_scale(c, 256, 15.5, 33)
    c.text(349, 66, "LOOK-AHEAD 480 SAMPLES", align="center", color=(150, 152, 150))
    return [
        ("background", c),
        ("ledA", art.led(art.LED_RED)),
        ("ledB", art.led(art.LED_GREEN)),
        ("knob", art.knob()),
    ]
