"""Artwork of the stereo multiband compressor: the mono layout plus the right output bar and the
detection switch."""

import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "keshmulticomp_artwork",
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "KeshMultiComp", "artwork.py"))
_mb = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_mb)


def images(art):
    return _mb.multiband(art, "KeshMultiCompX2", stereo=True)
