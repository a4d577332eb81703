"""Artwork of the triode preamplifier: the 25 tone-stack models are listed beside their slider."""

MODELS = ("1959 Bassman 5F6-A", "Mesa Boogie Mark", "1969 Twin Reverb AA270", "1964 Princeton AA1164",
          "1959/81 JCM-800 Lead 100", "1981 JCM-2000 Lead", "JTM 45", "1967 Major Lead 200", "M2199 30W",
          "1959/86 AC-30", "VOX AC-15", "Soldano SLO 100", "Sovtek MIG 100 H", "Peavey C20", "Ibanez GX20",
          "Roland Cube 60", "Ampeg VL 501", "Ampeg Reverb Rocket", "Bogner Triple Giant Preamp",
          "Groove Trio Preamp", "Hughes&Kettner", "Fender Blues Junior", "Fender", "Fender Hot Rod",
          "Gibsen GS12 Reverb Rocket")


def images(art):
    # The list of models reaches down to the bottom right corner, so the brand word goes left.
    c = art.panel(448, 315, "KeshTube", logo="bottom left")
    art.knob_legend(c, 177, 76, "DRIVE")
    for y, name in ((33, "TREBLE"), (87, "MIDDLE"), (140, "BASS"), (231, "LEVEL")):
        c.text(58, y + 17, name, align="right")
    c.text(202, 168, "INSANE", align="center")
    art.slot(c, 272, 5, 272, 285, 37, 23)
    # One legend per model step: the handle's centre runs from y 5 + 11 to 285 + 11.
    for i, name in enumerate(MODELS):
        y = 5 + 11 + round(i * 280 / 24) - 3
        # The narrow letters: the longest names would run past the editor's edge in the regular ones.
        c.text(312, y, name, color=(190, 192, 188), group=1, font="narrow")
    return [
        ("background", c),
        ("knob", art.knob()),
        ("sliderHandle", art.slider_handle(37, 23)),
        ("switchOff", art.toggle(74, 24, False)),
        ("switchOn", art.toggle(74, 24, True)),
    ]
