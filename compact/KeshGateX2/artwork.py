"""Artwork of the stereo gate: the mono gate's layout."""

import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "keshgate_artwork", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "KeshGate", "artwork.py"))
_gate = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_gate)


def images(art):
    return _gate.gate(art, "KeshGateX2", 61)
