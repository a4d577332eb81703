"""Artwork of the stereo compressor strip: the mono strip's layout plus the stereo switch."""

import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "keshcomp_artwork", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "KeshComp", "artwork.py"))
_strip = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_strip)


def images(art):
    return _strip.strip(art, "KeshCompX2", stereo=True)
