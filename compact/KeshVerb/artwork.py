"""Artwork of the convolution reverb: two knobs and a seven-position room slider."""

ROOMS = ("SMALL", "STUDIO", "CHAMBER", "HALL", "WOOD", "STONE", "CHURCH")


def slider_handle(art):
    c = art.Canvas(37, 23, alpha=True, fill=art.PANEL_DARK, opacity=255)
    c.frame(0, 0, 37, 23, (120, 124, 130), (10, 10, 12))
    c.fill_rect(2, 2, 33, 19, (70, 74, 80, 255))
    c.fill_rect(3, 10, 31, 3, art.ACCENT + (255,))
    return c


def images(art):
    c = art.panel(313, 163, "KeshVerb")
    # Legends beside the knobs: the title sits above the first one.
    c.text(75, 41, "WET/DRY")
    c.text(75, 103, "MASTER")
    # The slider's track from the first to the last room position, with the room names beside it.
    art.recess(c, 240, 27, 7, 70 + 23, role="slot")
    for i, name in enumerate(ROOMS):
        y = 27 + round(i * 70 / 6) + 8
        c.text(218, y, name, align="right", group=1)
    c.text(243, 14, "ROOM", align="center")
    return [
        ("background", c),
        ("knob", art.knob()),
        ("slider", slider_handle(art)),
    ]
