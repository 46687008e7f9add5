#!/usr/bin/env python3
"""The icon generator on small made-up designs and on the program's own: the .ico it writes is
read back here with a reader of its own, pixel by pixel."""

import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zlib
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
GENERATOR = TOP / "ui" / "ico_from_svg.py"
DESIGN = TOP / "ui" / "sektorwerk.svg"


def run(svg_text, sizes, folder):
    source = Path(folder) / "design.svg"
    source.write_text(svg_text, encoding="utf-8")
    out = Path(folder) / "design.ico"
    done = subprocess.run([sys.executable, str(GENERATOR), str(source), str(out)] +
                          [str(s) for s in sizes], capture_output=True, text=True, check=False)
    return done, out


def svg(view, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{view}">{body}</svg>')


def read_png(data):
    """RGBA rows of an 8-bit RGBA PNG whose rows are all unfiltered."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack_from(">I", data, at + 8 + length)
        assert zlib.crc32(kind + body) & 0xFFFFFFFF == crc, f"bad CRC in {kind}"
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack_from(">IIBB", body)
            assert (depth, colour) == (8, 6), "not 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4 + 1
    assert all(raw[y * stride] == 0 for y in range(height)), "filtered rows"
    return width, height, [tuple(raw[y * stride + 1 + x * 4:y * stride + 5 + x * 4])
                           for y in range(height) for x in range(width)]


def read_bitmap(data):
    """RGBA rows (top first) of a 32-bit icon bitmap, checking its mask against the alpha."""
    size, width, double_height, planes, bits, compression = struct.unpack_from("<IiiHHI", data)
    assert (size, planes, bits, compression) == (40, 1, 32, 0), "not a 32-bit icon bitmap"
    height = double_height // 2
    mask_stride = (width + 31) // 32 * 4
    assert len(data) == 40 + width * height * 4 + mask_stride * height, "wrong length"
    pixels = [None] * (width * height)
    for stored_row in range(height):
        y = height - 1 - stored_row  # bottom up
        for x in range(width):
            b, g, r, a = data[40 + (stored_row * width + x) * 4:44 + (stored_row * width + x) * 4]
            pixels[y * width + x] = (r, g, b, a)
            mask_byte = data[40 + width * height * 4 + stored_row * mask_stride + x // 8]
            assert bool(mask_byte & (0x80 >> (x % 8))) == (a == 0), f"mask at {x},{y}"
    return width, height, pixels


def read_ico(path):
    """{size: [RGBA, ...]} of every image in the .ico, each checked against its entry."""
    data = Path(path).read_bytes()
    reserved, kind, count = struct.unpack_from("<HHH", data)
    assert (reserved, kind) == (0, 1), "not an icon file"
    images = {}
    for i in range(count):
        w, h, colours, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data,
                                                                            6 + 16 * i)
        assert (colours, planes, bits) == (0, 1, 32), "not a 32-bit entry"
        body = data[offset:offset + length]
        assert len(body) == length, "entry runs past the file"
        width, height, pixels = (read_png if body[:4] == b"\x89PNG" else read_bitmap)(body)
        assert (width, height) == (w or 256, h or 256), "entry and image differ in size"
        images[width] = pixels
    return images


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


class IcoFromSvgTest(unittest.TestCase):
    def image(self, svg_text, size):
        with tempfile.TemporaryDirectory() as folder:
            done, out = run(svg_text, [size], folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            return read_ico(out)[size]

    def test_shapes_cover_the_pixels_they_lie_on_and_no_others(self):
        # design, size, pixel (x, y) -> the RGBA expected there, each channel within 1
        full = (0x10, 0x20, 0x30, 255)
        clear = (0, 0, 0, 0)
        cases = [
            (svg("0 0 4 4", '<rect width="4" height="4" fill="#102030"/>'), 4,
             lambda x, y: full),
            (svg("0 0 4 4", '<rect width="2" height="4" fill="#102030"/>'), 8,
             lambda x, y: full if x < 4 else clear),
            (svg("0 0 4 4", '<rect x="0.5" width="1" height="4" fill="#102030"/>'), 4,
             lambda x, y: (0x10, 0x20, 0x30, 128) if x < 2 else clear),
            (svg("10 10 4 4", '<g fill="#102030"><rect x="12" y="10" width="2" height="4"/></g>'),
             4, lambda x, y: full if x >= 2 else clear),
            (svg("0 0 4 4", '<path d="m0 0 h4 v2 h-4 z" fill="#102030"/>'), 4,
             lambda x, y: full if y < 2 else clear),
            # After a close, relative moves start from where the closed outline began.
            (svg("0 0 4 4", '<path d="m2 0 h2 v2 h-2 z m-2 2 h2 v2 h-2 z" fill="#102030"/>'), 4,
             lambda x, y: full if (x >= 2) == (y < 2) else clear),
            # The later shape covers the earlier one where they overlap.
            (svg("0 0 4 4", '<rect width="4" height="4" fill="#102030"/>'
                 '<rect x="2" width="2" height="4" fill="#f0a030"/>'), 4,
             lambda x, y: full if x < 2 else (0xF0, 0xA0, 0x30, 255)),
            # Non-zero rule: one more outline turning the same way fills, the other way cuts out.
            (svg("0 0 4 4", '<path d="M0 0 L4 0 L4 4 L0 4 Z M1 1 L3 1 L3 3 L1 3 Z" '
                 'fill="#102030"/>'), 4, lambda x, y: full),
            (svg("0 0 4 4", '<path d="M0 0 L4 0 L4 4 L0 4 Z M1 1 L1 3 L3 3 L3 1 Z" '
                 'fill="#102030"/>'), 4,
             lambda x, y: clear if 1 <= x < 3 and 1 <= y < 3 else full),
        ]
        for design, size, expected in cases:
            with self.subTest(design=design, size=size):
                pixels = self.image(design, size)
                for y in range(size):
                    for x in range(size):
                        want = expected(x, y)
                        got = pixels[y * size + x]
                        self.assertTrue(all(abs(g - w) <= 1 for g, w in zip(got, want)),
                                        f"pixel {x},{y}: {got} instead of {want}")

    def test_a_diagonal_and_a_round_corner_blend_their_edge_pixels(self):
        triangle = self.image(svg("0 0 8 8", '<path d="M0 0 L8 0 L0 8 Z" fill="#102030"/>'), 8)
        self.assertAlmostEqual(sum(p[3] for p in triangle) / 255, 32, delta=0.5)
        self.assertEqual(triangle[0][3], 255)
        self.assertEqual(triangle[63][3], 0)
        self.assertTrue(100 <= triangle[7][3] <= 155, triangle[7])  # halved by the diagonal
        rounded = self.image(
            svg("0 0 8 8", '<rect width="8" height="8" rx="4" fill="#102030"/>'), 8)
        # A circle of radius 4: pi * 16 of the 64 pixels, the corners nearly clear.
        self.assertAlmostEqual(sum(p[3] for p in rounded) / 255, 3.14159 * 16, delta=0.5)
        self.assertLess(rounded[0][3], 20)
        self.assertEqual(rounded[3 * 8 + 3][3], 255)

    def test_the_programs_design_in_every_size_with_each_rect_in_its_own_colour(self):
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder) / "sektorwerk.ico"
            done = subprocess.run([sys.executable, str(GENERATOR), str(DESIGN), str(out)],
                                  capture_output=True, text=True, check=False)
            self.assertEqual(done.returncode, 0, done.stderr)
            images = read_ico(out)
        for size in (16, 24, 32, 48, 256):
            self.assertIn(size, images)
        root = ElementTree.parse(DESIGN).getroot()
        ns = "{http://www.w3.org/2000/svg}"
        view = [float(v) for v in root.get("viewBox").split()]
        pixels = images[256]
        scale = 256 / view[2]
        # The see-through corner outside the rounded background.
        self.assertEqual(pixels[0][3], 0)
        checked = 0
        for group in [root] + root.findall(f".//{ns}g"):
            for rect in group.findall(f"{ns}rect"):
                fill = rect.get("fill", group.get("fill"))
                x = float(rect.get("x")) + float(rect.get("width")) / 2 - view[0]
                y = float(rect.get("y")) + float(rect.get("height")) / 2 - view[1]
                got = pixels[int(y * scale) * 256 + int(x * scale)]
                self.assertEqual(got, colour(fill) + (255,), f"rect at {x},{y}")
                checked += 1
        self.assertGreater(checked, 1)

    def test_what_it_cannot_draw_stops_it_and_leaves_no_file(self):
        cases = [
            (svg("0 0 4 4", '<circle cx="2" cy="2" r="2" fill="#102030"/>'), "circle"),
            (svg("0 0 4 4", '<rect width="4" height="4" fill="red"/>'), "red"),
            (svg("0 0 4 4", '<path d="M0 0 C1 1 2 2 3 3 Z" fill="#102030"/>'), "C"),
            (svg("0 0 4 4", '<rect width="4" height="4" transform="scale(2)"/>'), "transform"),
            (svg("0 0 4 4", '<rect width="4" fill="#102030"/>'), "height"),
            (svg("0 0 4 4", '<svg viewBox="0 0 2 2"><rect width="4" height="4"/></svg>'), "svg"),
            ('<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4"/></svg>',
             "viewBox"),
            ("<svg", "design.svg"),
        ]
        for design, named in cases:
            with self.subTest(named=named), tempfile.TemporaryDirectory() as folder:
                done, out = run(design, [16], folder)
                self.assertEqual(done.returncode, 1)
                self.assertIn(named, done.stderr)
                self.assertEqual(sorted(p.name for p in Path(folder).iterdir()), ["design.svg"])


if __name__ == "__main__":
    unittest.main()
