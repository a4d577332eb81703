"""Artwork of the granular delay."""


def images(art):
    c = art.panel(351, 347, "KeshGrains")
    for x, y, name in ((130, 36, "PLAY SPEED"), (27, 36, "GRAIN SPEED"), (26, 113, "GRAINS"), (130, 113, "LOOP MS"),
                       (263, 113, "GAIN DB")):
        art.knob_legend(c, x, y, name)
    c.text(218, 110, "FREEZE", align="center")
    # The strip's frame: the grain lines run from x 9 to 342 and the dots reach 4 pixels further.
    art.recess(c, 3, 172, 345, 146)
    for y, name in ((186, "LOOP"), (227, "PLAY"), (274, "GRAIN"), (300, "READ")):
        c.text(12, y, name, color=(110, 114, 120))
    return [
        ("background", c),
        ("knob", art.knob()),
        ("switchOff", art.toggle(12, 22, False)),
        ("switchOn", art.toggle(12, 22, True)),
    ]
