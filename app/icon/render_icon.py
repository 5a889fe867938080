#!/usr/bin/env python3
"""Renders the program's icon from its SVG source into PNG files and a Windows
.ico, with nothing but the standard library, so that every build machine can do
it. It knows the few shapes the icon is drawn with: rect (with rx), polygon and
circle, filled with #rrggbb colours, fill-opacity and opacity.

    render_icon.py ICON.svg OUT_FOLDER

writes konverze-SIZE.png for every size below and konverze.ico with them all."""
import math
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
SUBROWS = 5  # scanlines per pixel row; across a row the coverage is exact
CORNER_STEPS = 8


def rounded_rect(x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    if r == 0:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    points = []
    for cx, cy, start in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(CORNER_STEPS + 1):
            a = math.radians(start + 90 * i / CORNER_STEPS)
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def circle(cx, cy, r):
    n = 48
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def shapes(svg_file):
    root = ET.parse(svg_file).getroot()
    view = [float(v) for v in root.get("viewBox").split()]
    for element in root.iter():
        tag = element.tag.split("}")[-1]
        a = element.attrib
        if tag == "rect":
            rx = float(a.get("rx", a.get("ry", "0")))
            outline = rounded_rect(float(a.get("x", "0")), float(a.get("y", "0")), float(a["width"]), float(a["height"]), rx)
        elif tag == "polygon":
            numbers = [float(v) for v in a["points"].replace(",", " ").split()]
            outline = list(zip(numbers[0::2], numbers[1::2]))
        elif tag == "circle":
            outline = circle(float(a["cx"]), float(a["cy"]), float(a["r"]))
        else:
            continue
        fill = a.get("fill", "#000000")
        if not (fill.startswith("#") and len(fill) == 7):
            raise SystemExit(f"render_icon.py: fill {fill!r} is not #rrggbb")
        colour = tuple(int(fill[i:i + 2], 16) / 255 for i in (1, 3, 5))
        opacity = float(a.get("fill-opacity", "1")) * float(a.get("opacity", "1"))
        yield [((x - view[0]) / view[2], (y - view[1]) / view[3]) for x, y in outline], colour, opacity


def coverage(outline, size):
    """The share of every pixel the polygon covers (even-odd rule)."""
    points = [(x * size, y * size) for x, y in outline]
    edges = [(points[i], points[(i + 1) % len(points)]) for i in range(len(points))]
    cover = [[0.0] * size for _ in range(size)]
    weight = 1 / SUBROWS
    for row in range(size):
        partial = [0.0] * (size + 1)
        steps = [0.0] * (size + 1)
        for k in range(SUBROWS):
            y = row + (k + 0.5) / SUBROWS
            xs = sorted(x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                        for (x0, y0), (x1, y1) in edges if (y0 <= y < y1) or (y1 <= y < y0))
            for a, b in zip(xs[0::2], xs[1::2]):
                a, b = max(a, 0.0), min(b, float(size))
                if b <= a:
                    continue
                ia, ib = int(a), min(int(b), size - 1)
                if ia == ib:
                    partial[ia] += (b - a) * weight
                    continue
                partial[ia] += (ia + 1 - a) * weight
                steps[ia + 1] += weight
                steps[ib] -= weight
                partial[ib] += (b - ib) * weight
        running = 0.0
        line = cover[row]
        for x in range(size):
            running += steps[x]
            line[x] = min(1.0, running + partial[x])
    return cover


def render(svg_file, size):
    # Premultiplied colour and alpha.
    pixels = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]
    for outline, colour, opacity in shapes(svg_file):
        cover = coverage(outline, size)
        for y in range(size):
            for x in range(size):
                alpha = cover[y][x] * opacity
                if alpha <= 0:
                    continue
                p = pixels[y][x]
                for i in range(3):
                    p[i] = colour[i] * alpha + p[i] * (1 - alpha)
                p[3] = alpha + p[3] * (1 - alpha)
    image = []
    for line in pixels:
        row = []
        for r, g, b, a in line:
            row.append(tuple(round(min(1.0, c / a) * 255) if a > 0 else 0 for c in (r, g, b)) + (round(a * 255),))
        image.append(row)
    return image


def png(image):
    size = len(image)
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in image)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib(image):
    """An icon image as Windows keeps the small ones: a 32-bit bitmap, bottom row
    first, and its 1-bit mask (all shown: the alpha decides)."""
    size = len(image)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(image) for r, g, b, a in row)
    mask_row = ((size + 31) // 32) * 4
    return header + colours + b"\0" * (mask_row * size)


def ico(images):
    entries, data = b"", b""
    offset = 6 + 16 * len(images)
    for image in images:
        size = len(image)
        body = png(image) if size >= 256 else dib(image)
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body), offset + len(data))
        data += body
    return struct.pack("<HHH", 0, 1, len(images)) + entries + data


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    svg_file, folder = sys.argv[1], sys.argv[2]
    images = [render(svg_file, size) for size in SIZES]
    for image in images:
        with open(f"{folder}/konverze-{len(image)}.png", "wb") as out:
            out.write(png(image))
    with open(f"{folder}/konverze.ico", "wb") as out:
        out.write(ico(images))


if __name__ == "__main__":
    main()
