#!/usr/bin/env python3
"""Draws the compact plug-ins' bitmaps and writes them as C++ pixel tables.

Usage: kesh_art.py DRAWING.py OUT.cpp OUT.hpp NAMESPACE [PREVIEW_DIR]

With PREVIEW_DIR every image is also written there as a PNG, for looking at the artwork.

DRAWING.py defines images(art) returning a list of (name, Canvas); `art` is this module, so a
drawing uses the shared drawings below (knob, LEDs, switches, panel, legends). Everything is
computed from integers and fixed formulas: the same inputs give the same bytes on every run.
Only the Python standard library is used.

Each canvas also keeps a record of what was drawn where: every text with its inked box, every
recessed frame with its role, and a knob's pointer. The header carries these records
(kLayouts), so that the editors' layout can be checked from geometry rather than from pixels.
"""

import importlib.util
import math
import os
import struct
import sys
import zlib

# 5 x 7 pixel glyphs, one string of five bits per row.
_GLYPHS = {
    "A": "01110 10001 10001 11111 10001 10001 10001",
    "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110",
    "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111",
    "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111",
    "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110",
    "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001",
    "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001",
    "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110",
    "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101",
    "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110",
    "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110",
    "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010",
    "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 10001 01010 00100 00100 00100",
    "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110",
    "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111",
    "3": "11111 00010 00100 00010 00001 10001 01110",
    "4": "00010 00110 01010 10010 11111 00010 00010",
    "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110",
    "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110",
    "9": "01110 10001 10001 01111 00001 00010 01100",
    " ": "00000 00000 00000 00000 00000 00000 00000",
    "-": "00000 00000 00000 11111 00000 00000 00000",
    ".": "00000 00000 00000 00000 00000 01100 01100",
    "/": "00001 00001 00010 00100 01000 10000 10000",
    "(": "00010 00100 01000 01000 01000 00100 00010",
    ")": "01000 00100 00010 00010 00010 00100 01000",
    "%": "11000 11001 00010 00100 01000 10011 00011",
    ":": "00000 01100 01100 00000 01100 01100 00000",
    "+": "00000 00100 00100 11111 00100 00100 00000",
    "&": "01100 10010 10100 01000 10101 10010 01101",
}

# 4 x 7 glyphs for lists whose longest entries do not fit at the regular width.
_NARROW = {
    "A": "0110 1001 1001 1111 1001 1001 1001",
    "B": "1110 1001 1001 1110 1001 1001 1110",
    "C": "0110 1001 1000 1000 1000 1001 0110",
    "D": "1110 1001 1001 1001 1001 1001 1110",
    "E": "1111 1000 1000 1110 1000 1000 1111",
    "F": "1111 1000 1000 1110 1000 1000 1000",
    "G": "0110 1001 1000 1011 1001 1001 0111",
    "H": "1001 1001 1001 1111 1001 1001 1001",
    "I": "1110 0100 0100 0100 0100 0100 1110",
    "J": "0111 0010 0010 0010 0010 1010 0100",
    "K": "1001 1010 1100 1000 1100 1010 1001",
    "L": "1000 1000 1000 1000 1000 1000 1111",
    "M": "1001 1111 1111 1001 1001 1001 1001",
    "N": "1001 1101 1101 1011 1011 1001 1001",
    "O": "0110 1001 1001 1001 1001 1001 0110",
    "P": "1110 1001 1001 1110 1000 1000 1000",
    "Q": "0110 1001 1001 1001 1001 1010 0101",
    "R": "1110 1001 1001 1110 1010 1001 1001",
    "S": "0111 1000 1000 0110 0001 0001 1110",
    "T": "1110 0100 0100 0100 0100 0100 0100",
    "U": "1001 1001 1001 1001 1001 1001 0110",
    "V": "1001 1001 1001 1001 1001 0110 0110",
    "W": "1001 1001 1001 1001 1111 1111 1001",
    "X": "1001 1001 0110 0110 0110 1001 1001",
    "Y": "1010 1010 1010 0100 0100 0100 0100",
    "Z": "1111 0001 0010 0100 1000 1000 1111",
    "0": "0110 1001 1011 1101 1001 1001 0110",
    "1": "0100 1100 0100 0100 0100 0100 1110",
    "2": "0110 1001 0001 0010 0100 1000 1111",
    "3": "1110 0001 0001 0110 0001 0001 1110",
    "4": "0010 0110 1010 1010 1111 0010 0010",
    "5": "1111 1000 1110 0001 0001 1001 0110",
    "6": "0110 1000 1000 1110 1001 1001 0110",
    "7": "1111 0001 0010 0010 0100 0100 0100",
    "8": "0110 1001 1001 0110 1001 1001 0110",
    "9": "0110 1001 1001 0111 0001 0001 0110",
    " ": "0000 0000 0000 0000 0000 0000 0000",
    "-": "0000 0000 0000 1111 0000 0000 0000",
    ".": "0000 0000 0000 0000 0000 1100 1100",
    "/": "0001 0001 0010 0010 0100 0100 1000",
    "&": "0100 1010 1010 0100 1011 1010 0101",
    "+": "0000 0100 0100 1110 0100 0100 0000",
}

# 3 x 5 figures for scales packed too tightly for the regular figures.
_SMALL = {
    "0": "111 101 101 101 111",
    "1": "010 110 010 010 111",
    "2": "111 001 111 100 111",
    "3": "111 001 111 001 111",
    "4": "101 101 111 001 001",
    "5": "111 100 111 001 111",
    "6": "111 100 111 101 111",
    "7": "111 001 010 010 010",
    "8": "111 101 111 101 111",
    "9": "111 101 111 001 111",
    "K": "101 101 110 101 101",
    " ": "000 000 000 000 000",
    "-": "000 000 111 000 000",
    "+": "000 010 111 010 000",
}

# Each font: its glyphs and the width of a glyph cell.
_FONTS = {"regular": (_GLYPHS, 5), "narrow": (_NARROW, 4), "small": (_SMALL, 3)}

# Family palette (R, G, B).
PANEL = (38, 41, 46)
PANEL_LIGHT = (58, 62, 70)
PANEL_DARK = (24, 26, 30)
LEGEND = (232, 232, 226)
ACCENT = (240, 170, 60)
TITLE = (250, 250, 245)


class Canvas:
    """Pixels kept as RGBA floats 0..255; written out as BGR or BGRA bytes."""

    def __init__(self, width, height, alpha=False, fill=(0, 0, 0), opacity=None):
        self.width = width
        self.height = height
        self.alpha = alpha
        # What was drawn where: ("text", x, y, w, h, string, role, group), ("frame", x, y, w, h, role)
        # and ("pointer", x0, y0, x1, y1, width).
        self.layout = []
        a = (0.0 if alpha else 255.0) if opacity is None else float(opacity)
        self.px = [[float(fill[0]), float(fill[1]), float(fill[2]), a] for _ in range(width * height)]

    def blend(self, x, y, color, coverage=1.0):
        if x < 0 or y < 0 or x >= self.width or y >= self.height or coverage <= 0.0:
            return
        p = self.px[y * self.width + x]
        ca = (color[3] / 255.0 if len(color) > 3 else 1.0) * min(coverage, 1.0)
        da = p[3] / 255.0
        oa = ca + da * (1.0 - ca)
        if oa <= 0.0:
            return
        for i in range(3):
            p[i] = (color[i] * ca + p[i] * da * (1.0 - ca)) / oa
        p[3] = oa * 255.0

    def fill_rect(self, x0, y0, w, h, color):
        for y in range(max(0, y0), min(self.height, y0 + h)):
            for x in range(max(0, x0), min(self.width, x0 + w)):
                self.blend(x, y, color)

    def vertical_gradient(self, x0, y0, w, h, top, bottom):
        for y in range(max(0, y0), min(self.height, y0 + h)):
            t = (y - y0) / max(1, h - 1)
            c = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
            for x in range(max(0, x0), min(self.width, x0 + w)):
                self.blend(x, y, c)

    def frame(self, x0, y0, w, h, light, dark):
        for x in range(x0, x0 + w):
            self.blend(x, y0, light)
            self.blend(x, y0 + h - 1, dark)
        for y in range(y0, y0 + h):
            self.blend(x0, y, light)
            self.blend(x0 + w - 1, y, dark)

    def disc(self, cx, cy, r, color_at):
        """Anti-aliased filled circle; color_at(dx, dy) gives the colour at an offset from the centre."""
        x0, x1 = int(math.floor(cx - r - 1)), int(math.ceil(cx + r + 1))
        y0, y1 = int(math.floor(cy - r - 1)), int(math.ceil(cy + r + 1))
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                inside = 0
                for sy in range(4):
                    for sx in range(4):
                        dx = x + (sx + 0.5) / 4.0 - cx
                        dy = y + (sy + 0.5) / 4.0 - cy
                        if dx * dx + dy * dy <= r * r:
                            inside += 1
                if inside:
                    self.blend(x, y, color_at(x + 0.5 - cx, y + 0.5 - cy), inside / 16.0)

    def line(self, x0, y0, x1, y1, width, color):
        """Anti-aliased thick line by distance to the segment."""
        minx, maxx = int(min(x0, x1) - width - 1), int(max(x0, x1) + width + 1)
        miny, maxy = int(min(y0, y1) - width - 1), int(max(y0, y1) + width + 1)
        vx, vy = x1 - x0, y1 - y0
        ll = vx * vx + vy * vy
        for y in range(miny, maxy + 1):
            for x in range(minx, maxx + 1):
                px, py = x + 0.5, y + 0.5
                t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - x0) * vx + (py - y0) * vy) / ll))
                d = math.hypot(px - (x0 + t * vx), py - (y0 + t * vy))
                cov = width / 2.0 + 0.5 - d
                if cov > 0:
                    self.blend(x, y, color, cov)

    def text(self, x, y, s, color=LEGEND, scale=1, align="left", shadow=True, role="legend", group=0,
             font="regular"):
        """Draws upper-case text; (x, y) is the top of the line at the given alignment. The font is
        the regular 5 x 7 one, the "narrow" 4 x 7 one or the "small" 3 x 5 figures.

        The text's inked box (its shadow included) goes into the layout with its role ("title",
        "logo" or "legend"); lines of one caption or list share a group number other than 0."""
        s = s.upper()
        glyphs, cell = _FONTS[font]
        advance = (cell + 1) * scale
        width = len(s) * advance - scale
        if align == "center":
            x -= width // 2
        elif align == "right":
            x -= width
        ink = []
        for layer in ((1, (0, 0, 0, 160)), (0, color)) if shadow else ((0, color),):
            off, col = layer
            for n, ch in enumerate(s):
                if ch not in glyphs:
                    raise ValueError("no %s glyph for %r in %r" % (font, ch, s))
                rows = glyphs[ch].split()
                for ry, row in enumerate(rows):
                    for rx, bit in enumerate(row):
                        if bit == "1":
                            px, py = x + n * advance + rx * scale + off, y + ry * scale + off
                            ink.append((px, py))
                            for yy in range(scale):
                                for xx in range(scale):
                                    self.blend(px + xx, py + yy, col)
        if ink:
            x0, y0 = min(p[0] for p in ink), min(p[1] for p in ink)
            x1, y1 = max(p[0] for p in ink) + scale, max(p[1] for p in ink) + scale
            self.layout.append(("text", x0, y0, x1 - x0, y1 - y0, s, role, group))
        return width

    def paste(self, other, x0, y0):
        for item in other.layout:
            if item[0] == "pointer":
                self.layout.append((item[0], item[1] + x0, item[2] + y0, item[3] + x0, item[4] + y0, item[5]))
            else:
                self.layout.append((item[0], item[1] + x0, item[2] + y0) + tuple(item[3:]))
        for y in range(other.height):
            for x in range(other.width):
                p = other.px[y * other.width + x]
                self.blend(x0 + x, y0 + y, (p[0], p[1], p[2], p[3]))

    def to_bytes(self):
        out = bytearray()
        for p in self.px:
            out.append(_byte(p[2]))
            out.append(_byte(p[1]))
            out.append(_byte(p[0]))
            if self.alpha:
                out.append(_byte(p[3]))
        return bytes(out)


def _byte(v):
    return max(0, min(255, int(round(v))))


# ---------------------------------------------------------------------------------------------
# Shared drawings

# Folder holding one folder per member; set from the drawing's path.
_MEMBERS_DIR = None


def _load_module(name, path):
    loader_info = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(loader_info)
    loader_info.loader.exec_module(module)
    return module


def member_drawing(member):
    """Another member's drawing module, so that twins share one layout."""
    return _load_module(member + "_artwork", os.path.join(_MEMBERS_DIR, member, "artwork.py"))


def knob(size=42):
    """A dark knob with a light pointer at the start of its sweep (120 degrees left of the top).

    The pointer is a short tick across the rim: the value label fills the knob's face, and a
    pointer reaching into the face would cross its digits."""
    c = Canvas(size, size, alpha=True)
    cx = cy = size / 2.0
    r = size / 2.0 - 1.5

    def body(dx, dy):
        t = max(0.0, min(1.0, 0.5 - (dx + dy) / (4.0 * r)))
        g = 40 + 70 * t
        return (g, g + 2, g + 6, 255)

    c.disc(cx, cy, r, lambda dx, dy: (14, 15, 17, 255))
    c.disc(cx, cy, r - 2.0, body)
    c.disc(cx, cy, r - 7.0, lambda dx, dy: (62, 66, 72, 255))
    a = math.radians(-120.0)
    ux, uy = math.sin(a), -math.cos(a)
    p0, p1, width = r - 0.5, r + 1.5, 2.5
    c.line(cx + ux * p0, cy + uy * p0, cx + ux * p1, cy + uy * p1, width, ACCENT + (255,))
    # The line's anti-aliased edge reaches half a pixel beyond its width.
    c.layout.append(("pointer", cx + ux * p0, cy + uy * p0, cx + ux * p1, cy + uy * p1, width + 1.0))
    return c


def led(color, size=11):
    c = Canvas(size, size, alpha=True)
    cx = cy = size / 2.0
    c.disc(cx, cy, size / 2.0 - 0.3, lambda dx, dy: (10, 10, 10, 255))

    def glow(dx, dy):
        t = max(0.0, 1.0 - math.hypot(dx + 1.0, dy + 1.0) / (size / 2.0))
        return (min(255, color[0] + 90 * t), min(255, color[1] + 90 * t), min(255, color[2] + 90 * t), 255)

    c.disc(cx, cy, size / 2.0 - 1.5, glow)
    return c


LED_RED = (220, 50, 30)
LED_GREEN = (40, 200, 70)


def toggle(width, height, down):
    """A two-state switch; the lit half shows the state (right or bottom when down)."""
    c = Canvas(width, height, alpha=True, fill=PANEL_DARK, opacity=255)
    c.frame(0, 0, width, height, (90, 94, 100), (10, 10, 12))
    horizontal = width >= height
    if horizontal:
        half = width // 2
        x = half if down else 1
        c.fill_rect(x + 1, 2, half - 2, height - 4, (ACCENT if down else (110, 114, 120)) + (255,))
    else:
        half = height // 2
        y = 1 if down else half
        c.fill_rect(2, y + 1, width - 4, half - 2, (ACCENT if down else (110, 114, 120)) + (255,))
    return c


def button(width, height, label, down):
    """A push button with a legend; pressed (down) it lights up."""
    c = Canvas(width, height, alpha=True, fill=PANEL_DARK, opacity=255)
    face = ACCENT if down else (84, 88, 96)
    c.vertical_gradient(1, 1, width - 2, height - 2, tuple(min(255, v + 25) for v in face), face)
    if down:
        c.frame(0, 0, width, height, (10, 10, 12), (120, 124, 130))
    else:
        c.frame(0, 0, width, height, (130, 134, 140), (10, 10, 12))
    c.text(width // 2, (height - 7) // 2, label, PANEL_DARK if down else LEGEND, align="center", shadow=False)
    return c


def slider_handle(width, height):
    """A slider cap with a centre groove across the direction of travel."""
    c = Canvas(width, height, alpha=True, fill=(20, 21, 24), opacity=255)
    c.vertical_gradient(1, 1, width - 2, height - 2, (150, 154, 160), (70, 74, 80))
    c.frame(0, 0, width, height, (190, 194, 200), (10, 10, 12))
    if width >= height:
        c.fill_rect(width // 2 - 1, 2, 2, height - 4, ACCENT + (255,))
    else:
        c.fill_rect(2, height // 2 - 1, width - 4, 2, ACCENT + (255,))
    return c


def slot(c, x0, y0, x1, y1, handle_w, handle_h):
    """The recessed track a slider's handle runs in, from its start to its end position."""
    if y0 == y1:
        recess(c, x0, y0 + handle_h // 2 - 2, x1 - x0 + handle_w, 4, role="slot")
    else:
        recess(c, x0 + handle_w // 2 - 2, y0, 4, y1 - y0 + handle_h, role="slot")


def panel(width, height, title, subtitle="KESHAUDIO", logo="bottom right"):
    """The family's background: brushed dark panel, a title and the brand word, at the bottom
    right corner unless something else takes it (logo="top right" or "bottom left")."""
    c = Canvas(width, height, alpha=False, fill=PANEL)
    c.vertical_gradient(0, 0, width, height, PANEL_LIGHT, PANEL_DARK)
    for y in range(0, height, 3):
        for x in range(width):
            if (x * 7 + y * 13) % 29 == 0:
                c.blend(x, y, (255, 255, 255, 10))
    c.frame(0, 0, width, height, (90, 94, 102), (8, 8, 10))
    c.text(8, 5, title, TITLE, scale=1, role="title")
    left = logo == "bottom left"
    c.text(8 if left else width - 8, 5 if logo == "top right" else height - 11, subtitle, ACCENT, scale=1,
           align="left" if left else "right", role="logo")
    return c


def knob_legend(c, x, y, text, size=42, above=True):
    """Legend centred over (or under) a knob placed at (x, y)."""
    ty = y - 10 if above else y + size + 2
    c.text(x + size // 2, ty, text, align="center")


def recess(c, x, y, w, h, role="graph"):
    """A recessed frame: a graph's area ("graph"), the strip behind a row of LEDs ("meter") or a
    slider's track ("slot")."""
    c.fill_rect(x, y, w, h, (16, 17, 19, 255))
    c.frame(x, y, w, h, (10, 10, 12), (80, 84, 90))
    c.layout.append(("frame", x, y, w, h, role))


def led_row_legend(c, x0, spacing, y, count, label):
    """Recessed strip behind a row of LEDs with its legend at the left."""
    recess(c, int(x0) - 3, y - 2, int(spacing * (count - 1)) + 11 + 6, 15, role="meter")
    c.text(int(x0) - 6, y + 2, label, align="right")


def output_scale(c, x0, spacing, y):
    """dB figures under every other LED of a 19-LED output row."""
    steps = [-40, -30, -20, -15, -10, -8, -6, -5, -4, -3, -2, -1, 0, 1, 2, 4, 8, 10, 20]
    for i in range(0, 19, 2):
        c.text(int(i * spacing + x0) + 5, y, str(steps[i]), align="center", color=(170, 172, 168))


# ---------------------------------------------------------------------------------------------
# Output


def _literal(data):
    lines = []
    for i in range(0, len(data), 40):
        chunk = data[i:i + 40]
        lines.append('"' + "".join("\\%03o" % b for b in chunk) + '"')
    return "\n".join(lines) if lines else '""'


def write_png(path, canvas):
    rows = bytearray()
    for y in range(canvas.height):
        rows.append(0)
        for x in range(canvas.width):
            p = canvas.px[y * canvas.width + x]
            rows += bytes((_byte(p[0]), _byte(p[1]), _byte(p[2]), _byte(p[3]) if canvas.alpha else 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def _c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _layout_lines(name, canvas, hpp):
    """Writes the image's layout tables into the header lines; returns its kLayouts entry."""
    texts = [i for i in canvas.layout if i[0] == "text"]
    frames = [i for i in canvas.layout if i[0] == "frame"]
    pointers = [i for i in canvas.layout if i[0] == "pointer"]
    texts_ref, frames_ref, pointer_ref = "nullptr", "nullptr", "nullptr"
    if texts:
        hpp.append("inline constexpr KeshArtText %sTexts[] = {" % name)
        for _, x, y, w, h, text, role, group in texts:
            hpp.append("    {%d, %d, %d, %d, %s, KeshArtRole::%s, %d}," % (x, y, w, h, _c_string(text), role, group))
        hpp.append("};")
        texts_ref = name + "Texts"
    if frames:
        hpp.append("inline constexpr KeshArtFrame %sFrames[] = {" % name)
        for _, x, y, w, h, role in frames:
            hpp.append("    {%d, %d, %d, %d, KeshArtRole::%s}," % (x, y, w, h, role))
        hpp.append("};")
        frames_ref = name + "Frames"
    if pointers:
        _, x0, y0, x1, y1, width = pointers[0]
        hpp.append("inline constexpr KeshArtPointer %sPointer = {%.4ff, %.4ff, %.4ff, %.4ff, %.4ff};"
                   % (name, x0, y0, x1, y1, width))
        pointer_ref = "&%sPointer" % name
    return '{"%s", %d, %d, %s, %d, %s, %d, %s}' % (name, canvas.width, canvas.height, texts_ref, len(texts),
                                                  frames_ref, len(frames), pointer_ref)


def main(argv):
    if len(argv) not in (5, 6):
        sys.stderr.write(__doc__)
        return 2
    drawing, out_cpp, out_hpp, namespace = argv[1:5]
    preview = argv[5] if len(argv) == 6 else None
    global _MEMBERS_DIR
    _MEMBERS_DIR = os.path.dirname(os.path.dirname(os.path.abspath(drawing)))
    images = _load_module("drawing", drawing).images(sys.modules[__name__])

    hpp = ["// Generated by widgets/art/kesh_art.py; do not edit.", "#pragma once", "",
           '#include "KeshArtwork.hpp"', "", "namespace " + namespace, "{"]
    cpp = ["// Generated by widgets/art/kesh_art.py; do not edit.", '#include "%s"' % os.path.basename(out_hpp),
           "", "namespace " + namespace, "{"]
    layouts = []
    for name, canvas in images:
        layouts.append(_layout_lines(name, canvas, hpp))
        if preview:
            os.makedirs(preview, exist_ok=True)
            write_png(os.path.join(preview, "%s_%s.png" % (namespace, name)), canvas)
        data = canvas.to_bytes()
        fmt = "DGL::kImageFormatBGRA" if canvas.alpha else "DGL::kImageFormatBGR"
        hpp.append("extern const KeshImageData %s; // %d x %d" % (name, canvas.width, canvas.height))
        cpp.append("static const char k%sPixels[] =\n%s;" % (name, _literal(data)))
        cpp.append("const KeshImageData %s = {k%sPixels, %d, %d, %s};" % (name, name, canvas.width, canvas.height,
                                                                       fmt))
    hpp.append("")
    hpp.append("// What each image shows where (see KeshArtLayout).")
    hpp.append("inline constexpr KeshArtLayout kLayouts[] = {")
    hpp += ["    " + entry + "," for entry in layouts]
    hpp.append("};")
    hpp += ["} // namespace " + namespace, ""]
    cpp += ["} // namespace " + namespace, ""]
    for path, lines in ((out_hpp, hpp), (out_cpp, cpp)):
        text = "\n".join(lines)
        old = None
        if os.path.exists(path):
            with open(path, "r", encoding="ascii") as f:
                old = f.read()
        if old != text:
            with open(path, "w", encoding="ascii") as f:
                f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
