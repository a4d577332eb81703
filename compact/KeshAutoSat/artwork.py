"""Background of the automatic saturator's editor."""


def images(art):
    # The caption takes the bottom row, so the brand word goes to the top.
    c = art.panel(212, 93, "KeshAutoSat", logo="top right")
    art.recess(c, 14, 24, 184, 52)
    # The transfer curve y = 2x - x|x| over -1..1, as the legend of what the plug-in does.
    pts = []
    for i in range(0, 101):
        x = -1.0 + i / 50.0
        y = 2.0 * x - x * abs(x)
        pts.append((106 + x * 40, 50 - y * 22))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        c.line(x0, y0, x1, y1, 1.5, art.ACCENT + (255,))
    c.line(66, 50, 146, 50, 1.0, (90, 94, 100, 255))
    c.line(106, 27, 106, 73, 1.0, (90, 94, 100, 255))
    c.text(106, 81, "AUTOMATIC SATURATION", align="center")
    return [("background", c)]
