"""Artwork of the stereo multiband compressor: the mono layout plus the right output bar and the
detection switch."""


def images(art):
    return art.member_drawing("KeshMultiComp").multiband(art, "KeshMultiCompX2", stereo=True)
