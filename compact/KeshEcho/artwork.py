"""Artwork of the echo (a background with an alpha channel)."""


def images(art):
    plain = art.panel(180, 260, "KeshEcho")
    c = art.Canvas(180, 260, alpha=True, fill=art.PANEL, opacity=255)
    c.paste(plain, 0, 0)
    art.knob_legend(c, 70, 82, "ECHO")
    c.text(90, 140, "300 MS", align="center", color=(170, 172, 168), group=1)
    c.text(90, 152, "FEEDBACK", align="center", color=(170, 172, 168), group=1)
    return [
        ("background", c),
        ("knob", art.knob()),
    ]
