"""Artwork of the stereo compressor strip: the mono strip's layout plus the stereo switch."""


def images(art):
    return art.member_drawing("KeshComp").strip(art, "KeshCompX2", stereo=True)
