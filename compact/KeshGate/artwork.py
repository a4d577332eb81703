"""Artwork of the gates (mono and stereo share the layout)."""


def gate(art, title, close_y):
    c = art.panel(644, 107, title)
    for x, name in ((24, "ATTACK"), (108, "RELEASE"), (191, "THRESHOLD"), (273, "MAKEUP")):
        art.knob_legend(c, x, 45, name)
    art.led_row_legend(c, 344, 15.5, 16, 19, "OUT")
    art.led_row_legend(c, 344, 15.5, 45, 12, "GR")
    art.output_scale(c, 344, 15.5, 31)
    c.text(361, 79, "SIDECHAIN", align="center")
    c.text(474, close_y + 18, "MAX CLOSE", align="right")
    c.text(591, 79, "DUCK MODE", align="center")
    return [
        ("background", c),
        ("ledA", art.led(art.LED_RED)),
        ("ledB", art.led(art.LED_GREEN)),
        ("knob", art.knob()),
        ("switchOff", art.toggle(22, 12, False)),
        ("switchOn", art.toggle(22, 12, True)),
    ]


def images(art):
    return gate(art, "KeshGate", 62)
