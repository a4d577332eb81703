"""Artwork of the noise reducer: the reduction knob and the capture button."""


def images(art):
    panel = art.panel(287, 100, "KeshNoise")
    art.knob_legend(panel, 22, 40, "REDUCTION")
    panel.text(238, 47, "CAPTURE", align="right")
    panel.text(75, 70, "CAPTURE DURING NOISE ONLY", color=(150, 152, 150))
    # This background carries an alpha channel.
    c = art.Canvas(287, 100, alpha=True)
    c.paste(panel, 0, 0)
    return [
        ("background", c),
        ("captureUp", art.toggle(12, 22, False)),
        ("captureDown", art.toggle(12, 22, True)),
        ("knob", art.knob()),
    ]
