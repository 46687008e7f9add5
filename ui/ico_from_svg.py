#!/usr/bin/env python3
"""Draws the program's icon (sektorwerk.svg) at the sizes Windows asks for and writes them as one
.ico file: 32-bit images with alpha, the largest one as PNG, the way Windows Vista and newer read
them. Only the small part of SVG that the design uses is understood (rect, also rounded, and path
of straight lines, filled with a plain colour); anything else stops the build with its name, so
that a change to the design cannot silently drop a shape.

    ico_from_svg.py DESIGN.svg OUT.ico [SIZE...]
"""

import math
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

SVG = "{http://www.w3.org/2000/svg}"
SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
PNG_FROM = 256  # images this large are kept as PNG, smaller ones as bitmaps
SUBROWS = 16  # sample rows per pixel row; along a row the coverage is exact
ARC_STEPS = 16  # straight pieces per rounded corner


class DesignError(Exception):
    pass


def parse_colour(text):
    match = re.fullmatch(r"#([0-9a-fA-F]{6})", (text or "").strip())
    if not match:
        raise DesignError(f"fill {text!r} is not a colour of the form #rrggbb")
    value = int(match.group(1), 16)
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def length(element, name, default=None):
    text = element.get(name)
    if text is None and default is not None:
        return default
    try:
        return float(text)
    except (TypeError, ValueError):
        raise DesignError(f"<rect> has no number {name}={text!r}") from None


def rect_outline(element):
    x, y = length(element, "x", 0.0), length(element, "y", 0.0)
    w, h = length(element, "width"), length(element, "height")
    # A corner radius given in one direction only holds for both.
    rx = length(element, "rx", length(element, "ry", 0.0))
    ry = length(element, "ry", rx)
    rx, ry = min(rx, w / 2), min(ry, h / 2)
    if rx <= 0 or ry <= 0:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    points = []
    # The corners clockwise from the top right, each a quarter ellipse about its own centre.
    for cx, cy, start in ((x + w - rx, y + ry, -90), (x + w - rx, y + h - ry, 0),
                          (x + rx, y + h - ry, 90), (x + rx, y + ry, 180)):
        for step in range(ARC_STEPS + 1):
            angle = math.radians(start + 90 * step / ARC_STEPS)
            points.append((cx + rx * math.cos(angle), cy + ry * math.sin(angle)))
    return points


PATH_TOKEN = r"[MLHVZmlhvz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"


def path_outlines(d):
    """The closed outlines of a path made of M, L, H, V and Z (absolute or relative)."""
    tokens = re.findall(PATH_TOKEN, d)
    leftover = re.sub(PATH_TOKEN + r"|[\s,]", "", d)
    if leftover:
        raise DesignError(f"path commands {leftover!r} are not supported (only M L H V Z)")
    outlines, current = [], []
    x = y = 0.0
    start = (x, y)
    command = None
    i = 0

    def number():
        nonlocal i
        if i >= len(tokens) or tokens[i].isalpha():
            raise DesignError(f"path data {d!r} lacks a number")
        i += 1
        return float(tokens[i - 1])

    while i < len(tokens):
        if tokens[i].isalpha():
            command = tokens[i]
            i += 1
        elif command is None:
            raise DesignError(f"path data {d!r} starts without a command")
        relative = command.islower()
        kind = command.upper()
        if kind == "Z":
            if current:
                outlines.append(current)
            current = []
            x, y = start  # what follows starts where the closed outline did
            command = None
            continue
        if kind in "ML":
            nx, ny = number(), number()
            if relative:
                nx, ny = x + nx, y + ny
            if kind == "M":
                if current:
                    outlines.append(current)
                current = []
                start = (nx, ny)
                command = "l" if relative else "L"  # further pairs after a move are lines
        elif kind == "H":
            nx, ny = number() + (x if relative else 0), y
        else:
            nx, ny = x, number() + (y if relative else 0)
        x, y = nx, ny
        current.append((x, y))
    if current:
        outlines.append(current)  # a fill closes an open outline too
    return outlines


# What each element may carry; an attribute outside these (a transform, a stroke, an opacity)
# would change the drawing in a way this module does not follow.
ATTRIBUTES = {
    "svg": {"width", "height", "viewBox", "version"},
    "g": {"fill"},
    "rect": {"x", "y", "width", "height", "rx", "ry", "fill"},
    "path": {"d", "fill"},
}


def shapes(svg_path):
    """The design's view box and its filled outlines in drawing order."""
    root = ElementTree.parse(svg_path).getroot()
    if root.tag != SVG + "svg":
        raise DesignError(f"{svg_path} is not an SVG document")
    view = root.get("viewBox", "").replace(",", " ").split()
    if len(view) != 4:
        raise DesignError(f"{svg_path} has no viewBox")
    view = [float(v) for v in view]
    if view[2] <= 0 or view[3] <= 0:
        raise DesignError(f"{svg_path} has an empty viewBox")
    found = []

    def walk(element, fill, top):
        tag = element.tag[len(SVG):] if element.tag.startswith(SVG) else element.tag
        if tag in ("title", "desc", "metadata"):
            return
        if tag not in ATTRIBUTES or (tag == "svg") != top:
            raise DesignError(f"element <{tag}> is not supported")
        for name in element.keys():
            if name not in ATTRIBUTES[tag]:
                raise DesignError(f"attribute {name} of <{tag}> is not supported")
        fill = element.get("fill", fill)
        if tag in ("svg", "g"):
            for child in element:
                walk(child, fill, False)
        elif tag == "rect":
            found.append((parse_colour(fill), [rect_outline(element)]))
        else:
            found.append((parse_colour(fill), path_outlines(element.get("d", ""))))

    walk(root, "#000000", True)
    return view, found


def coverage(outlines, size, view):
    """How much of each pixel the outlines cover (non-zero rule), row by row, 0.0 to 1.0."""
    sx, sy = size / view[2], size / view[3]
    edges = []
    for outline in outlines:
        points = [((px - view[0]) * sx, (py - view[1]) * sy) for px, py in outline]
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if y0 != y1:
                edges.append((x0, y0, x1, y1))
    cover = [0.0] * (size * size)
    weight = 1.0 / SUBROWS
    for sub in range(size * SUBROWS):
        y = (sub + 0.5) / SUBROWS
        crossings = []
        for x0, y0, x1, y1 in edges:
            if (y0 <= y < y1) or (y1 <= y < y0):
                crossings.append((x0 + (y - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
        if not crossings:
            continue
        crossings.sort()
        row = (sub // SUBROWS) * size
        # Full pixels of a span are added as a step up and down, summed once per row below.
        steps = [0.0] * (size + 1)
        winding = 0
        for (xa, direction), (xb, _) in zip(crossings, crossings[1:]):
            winding += direction
            if winding == 0:
                continue
            xa, xb = max(xa, 0.0), min(xb, float(size))
            if xb <= xa:
                continue
            first, last = int(xa), min(int(xb), size - 1)
            if first == last:
                cover[row + first] += (xb - xa) * weight
                continue
            cover[row + first] += (first + 1 - xa) * weight
            cover[row + last] += (xb - last) * weight
            steps[first + 1] += weight
            steps[last] -= weight
        running = 0.0
        for column in range(size):
            running += steps[column]
            cover[row + column] += running
    return [min(c, 1.0) for c in cover]


def render(view, found, size):
    """The design at size x size as straight (not premultiplied) RGBA rows, top row first."""
    premultiplied = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    for colour, outlines in found:
        for pixel, c in zip(premultiplied, coverage(outlines, size, view)):
            if c > 0.0:
                for channel in range(3):
                    pixel[channel] = colour[channel] / 255.0 * c + pixel[channel] * (1.0 - c)
                pixel[3] = c + pixel[3] * (1.0 - c)
    rgba = bytearray()
    for r, g, b, a in premultiplied:
        alpha = round(a * 255)
        if alpha == 0:
            rgba += b"\0\0\0\0"
        else:
            rgba += bytes(min(255, round(v / a * 255)) for v in (r, g, b)) + bytes((alpha,))
    return bytes(rgba)


def png(rgba, size):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    stride = size * 4
    raw = b"".join(b"\0" + rgba[y * stride:(y + 1) * stride] for y in range(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_bitmap(rgba, size):
    """An icon's bitmap: its header (twice the height, for the mask), BGRA rows bottom up, and
    the 1-bit mask that systems without alpha use, set where the image is fully transparent."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    mask_stride = (size + 31) // 32 * 4
    for y in reversed(range(size)):
        row = rgba[y * size * 4:(y + 1) * size * 4]
        bits = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = row[x * 4:x * 4 + 4]
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def ico(images):
    """The .ico file of (size, image data) pairs: its header, one entry each, then the data."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        edge = 0 if size >= 256 else size  # 0 stands for 256
        out += struct.pack("<BBBBHHII", edge, edge, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    try:
        sizes = [int(s) for s in argv[3:]] or list(SIZES)
        if any(not 1 <= s <= 256 for s in sizes):
            raise DesignError("sizes must be from 1 to 256")
        view, found = shapes(argv[1])
        images = []
        for size in sizes:
            rgba = render(view, found, size)
            images.append((size, png(rgba, size) if size >= PNG_FROM else icon_bitmap(rgba, size)))
        data = ico(images)
    except (DesignError, ValueError, OSError, ElementTree.ParseError) as error:
        print(f"{argv[1]}: {error}", file=sys.stderr)
        return 1
    # Written beside its place and moved there, so that a failed run leaves no half a file.
    temporary = argv[2] + ".part"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
