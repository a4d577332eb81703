"""Artwork of the multiband compressors (mono and stereo share the layout)."""


def multiband(art, title, stereo):
    c = art.panel(581, 410, title)

    # Transfer-curve area: -56 .. -1 dB on both axes, a grid line every 10 dB.
    x0, y0, size = 430, 42, 145
    # The frame stands two pixels clear of the area: the curves are two pixels wide.
    art.recess(c, x0 - 2, y0 - 2, size + 4, size + 4)
    for db in range(-50, 0, 10):
        t = int(round((db + 56) / 55.0 * size))
        for k in range(1, size - 1):
            c.blend(x0 + t, y0 + k, (70, 74, 80, 255))
            c.blend(x0 + k, y0 + size - t, (70, 74, 80, 255))
    c.text(x0 + size // 2, y0 - 13, "TRANSFER", align="center")
    c.text(x0 + size // 2, y0 + size + 4, "-56 .. -1 DB", align="center", color=(150, 152, 150))

    # Gain-reduction bars of the three bands and the output bars.
    for y, name in ((148, "LOW GR"), (98, "MID GR"), (48, "HIGH GR")):
        art.recess(c, 32, y - 2, int(15.3 * 11) + 17, 15, role="meter")
        c.text(35, y - 11, name)
    art.recess(c, 32, 185, int(15.3 * 18) + 17, 15 if not stereo else 30, role="meter")
    c.text(35, 176, "OUTPUT")
    c.text(26, 189, "L" if stereo else "", align="right", group=1)
    if stereo:
        c.text(26, 204, "R", align="right", group=1)
        # Beside the detection switch: under it the legend would crowd the row of column legends.
        c.text(385, 188, "MAX DET")

    art.knob_legend(c, 257, 41, "TRIM")
    art.knob_legend(c, 355, 41, "XOVER 2")
    art.knob_legend(c, 355, 95, "XOVER 1")

    # Column legends of the band rows, and the band names.
    for x, name in ((27, "ON"), (63, "SOLO"), (146, "THRESHOLD"), (218, "MAKEUP"), (297, "ATTACK"),
                    (379, "RELEASE"), (462, "RATIO"), (544, "KNEE")):
        c.text(x, 220, name, align="center")
    for y, name in ((334, "LOW"), (284, "MID"), (234, "HIGH")):
        c.text(84, y + 17, name)
        for x in range(10, 571):
            c.blend(x, y - 6, (20, 21, 24, 255))
    return [
        ("background", c),
        ("ledA", art.led(art.LED_RED)),
        ("ledB", art.led(art.LED_GREEN)),
        ("knob", art.knob()),
        ("bandSwitchOff", art.toggle(12, 22, False)),
        ("bandSwitchOn", art.toggle(12, 22, True)),
        ("listenSwitchOff", art.toggle(22, 12, False)),
        ("listenSwitchOn", art.toggle(22, 12, True)),
    ]


def images(art):
    return multiband(art, "KeshMultiComp", stereo=False)
