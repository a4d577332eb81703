"""Artwork of the stereo gate: the mono gate's layout."""


def images(art):
    return art.member_drawing("KeshGate").gate(art, "KeshGateX2", 61)
