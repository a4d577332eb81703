"""Artwork of the graphic equaliser."""

X = (24, 42, 61, 80, 99, 118, 136, 155, 174, 193, 212, 230, 249, 268, 287, 306, 324, 343, 362, 381, 400, 418,
     437, 456, 475, 493, 512, 531, 550)
LABELS = ("32", "40", "50", "63", "79", "100", "126", "158", "200", "251", "316", "398", "501", "631", "794",
          "1K", "1K2", "1K6", "2K", "2K5", "3K2", "4K", "5K", "6K3", "8K", "10K", "12K", "16K", "20K")


def images(art):
    c = art.panel(590, 170, "KeshGEQ31")
    for x in X:
        art.slot(c, x, 18, x, 95, 17, 19)
    # The 0 dB line across the sliders and the legends under each band.
    for x in range(20, 572, 2):
        c.blend(x, 18 + (95 - 18 + 19) // 2, (120, 124, 130, 255))
    # The scale beside the first slider, level with the handle's groove at either end.
    c.text(22, 18 + 9 - 3, "+12", align="right")
    c.text(22, 95 + 9 - 3, "-12", align="right")
    # The band legends fit between the sliders' ends and the master knob only in the small
    # figures; the regular ones would run into each other and into the knob.
    for x, label in zip(X, LABELS):
        c.text(x + 8, 115, label, align="center", color=(170, 172, 168), font="small")
    c.text(97, 139, "MASTER DB", align="right")
    return [
        ("background", c),
        ("sliderHandle", art.slider_handle(17, 19)),
        ("knob", art.knob()),
    ]
