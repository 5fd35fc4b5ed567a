#!/usr/bin/env python3
"""Draws the program icon, a pocket calculator, and writes every rendition of it.

The picture is a 32 x 32 grid in 16 colours, a 16 x 16 one of the same calculator for the
small icon, which a scale-down would blur, and a 48 x 48 one for the icon theme's smallest
required size, which is no whole multiple of 32: a scale by 1.5 would blur or make lines
uneven. Each rendition comes from these grids:
  ventarion-32.png ...  hicolor PNGs, 32 and 48 px each its own grid, the larger ones the
                        32 px grid scaled up pixel for pixel
  ventarion.ico         Windows icon: 32 x 32 at 4 bits per pixel first (the program's
                        icon), then 16 px drawn for its size in the same colours, 48 px
                        averaged from the grid and 256 px as PNG
  ventarion.svg         scalable, one square per grid pixel, crisp at any size
  ventarion.xpm         the grid itself, compiled into the program as its window icon

Run it after changing the picture; the files it writes are kept in the repository so that
the build needs nothing but a compiler and Qt.
"""

import math
import os
import struct
import sys
import zlib

# Palette: index 0 is transparent.
PALETTE = [
    None,               # 0 transparent
    (0x10, 0x10, 0x10), # 1 outline
    (0x5A, 0x5E, 0x66), # 2 body shadow
    (0x8C, 0x90, 0x98), # 3 body
    (0xB4, 0xB8, 0xBE), # 4 body light
    (0xE6, 0xE8, 0xEA), # 5 highlight
    (0x16, 0x22, 0x18), # 6 display
    (0x2C, 0x3C, 0x2E), # 7 display edge
    (0x38, 0xE0, 0x48), # 8 digits
    (0xD8, 0xDA, 0xDC), # 9 key
    (0x70, 0x74, 0x7A), # 10 key shadow
    (0xC8, 0x38, 0x30), # 11 red key
    (0x80, 0x20, 0x1C), # 12 red key shadow
    (0xE8, 0x90, 0x30), # 13 orange key
    (0x90, 0x54, 0x18), # 14 orange key shadow
    (0xFF, 0xFF, 0xFF), # 15 white
]

SIZE = 32
SMALL = 16
LARGE = 48

# The body with its outline, lit from the top left, as (left, top, right, bottom, colour):
# outline, face, light top edge, light left edge, shadow right edge, shadow bottom edge.
BODY = {
    SIZE: [(5, 1, 26, 30, 1), (6, 2, 25, 29, 3), (6, 2, 25, 2, 5), (6, 2, 6, 29, 4),
           (25, 3, 25, 29, 2), (7, 29, 25, 29, 2)],
    SMALL: [(2, 0, 13, 15, 1), (3, 1, 12, 14, 3), (3, 1, 12, 1, 5), (3, 1, 3, 14, 4),
            (12, 2, 12, 14, 2), (4, 14, 12, 14, 2)],
    # Half as large again; the shadow edges two pixels wide.
    LARGE: [(8, 1, 39, 46, 1), (9, 2, 38, 45, 3), (9, 2, 38, 2, 5), (9, 2, 9, 45, 4),
            (37, 3, 38, 45, 2), (10, 44, 38, 45, 2)],
}


def canvas(size):
    """An empty picture of the size, its body drawn, and the function that fills a
    rectangle of it (corners included) with a colour."""
    grid = [[0] * size for _ in range(size)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                grid[y][x] = colour

    for box in BODY[size]:
        rect(*box)
    return grid, rect


def key_colours(row, column):
    """A key's face and shadow colours: the clear key top right, the operators below it, the
    digits grey; the same in every rendition."""
    if column == 3:
        return (11, 12) if row == 0 else (13, 14)
    return 9, 10


def draw_display(rect, x0, y0, x1, y1):
    """The display from corner to corner: a dark frame, lit at its lower and right edge, round
    the dark glass."""
    rect(x0, y0, x1, y1, 2)
    rect(x0 + 1, y0 + 1, x1, y1, 5)
    rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 7)
    rect(x0 + 2, y0 + 2, x1 - 1, y1 - 1, 6)


def draw_keys(grid, rect, left, top, face, pitch):
    """Four rows of four keys from (left, top), each face (width, height) with a one-pixel
    shadow below and right, a key every pitch (across, down) pixels, the two right columns
    one pixel further apart, and a lit top-left corner on the grey keys."""
    width, height = face
    across, down = pitch
    for row in range(4):
        for column in range(4):
            x = left + column * across + (1 if column >= 2 else 0)
            y = top + row * down
            face_colour, shadow = key_colours(row, column)
            rect(x, y, x + width - 1, y + height - 1, face_colour)
            rect(x, y + height, x + width - 1, y + height, shadow)
            rect(x + width, y, x + width, y + height, shadow)
            grid[y][x] = 15 if face_colour == 9 else grid[y][x]


def draw():
    grid, rect = canvas(SIZE)

    # Display: dark, recessed, with green digits "88".
    draw_display(rect, 8, 4, 23, 11)
    for left in (14, 18):
        rect(left, 6, left + 2, 6, 8)   # top
        rect(left, 8, left + 2, 8, 8)   # middle
        rect(left, 10, left + 2, 10, 8) # bottom
        rect(left, 6, left, 10, 8)      # left side
        rect(left + 2, 6, left + 2, 10, 8)
    rect(12, 10, 12, 10, 8)             # decimal point

    # Four rows of four keys, each 4 x 3 with its shadow below and right.
    draw_keys(grid, rect, left=8, top=14, face=(3, 2), pitch=(4, 4))
    return grid


def draw_small():
    """The same calculator drawn for 16 x 16, pixel for pixel, in the same colours: at half
    the size every line is one pixel, so nothing is left between two colours."""
    grid, rect = canvas(SMALL)

    # Display: dark and recessed, with two green digits.
    rect(4, 2, 11, 4, 2)
    rect(5, 3, 11, 4, 6)
    for x in (7, 8, 10):
        rect(x, 3, x, 4, 8)

    # Four rows of four keys, each one pixel with its shadow below and right.
    for row in range(4):
        for column in range(4):
            x, y = 4 + column * 2, 6 + row * 2
            face, shadow = key_colours(row, column)
            grid[y][x] = face
            grid[y + 1][x + 1] = shadow
    return grid


def draw_large():
    """The same calculator drawn for 48 x 48: the keys keep the 32 px picture's proportions
    (each face and its shadow touch the next key, rows stand apart), the digits have room
    for seven pixels of height."""
    grid, rect = canvas(LARGE)

    # Display: dark, recessed, lit at its lower and right edge, with green digits "88".
    draw_display(rect, 12, 5, 35, 16)
    for left in (23, 29):
        for y in (8, 11, 14):
            rect(left, y, left + 3, y, 8)
        rect(left, 8, left, 14, 8)
        rect(left + 3, 8, left + 3, 14, 8)
    rect(20, 14, 20, 14, 8)             # decimal point

    # Four rows of four keys, each face 5 x 3 with its shadow below and right.
    draw_keys(grid, rect, left=12, top=20, face=(5, 3), pitch=(6, 6))
    return grid


def png(grid, scale):
    size = len(grid) * scale
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            index = grid[y // scale][x // scale]
            colour = PALETTE[index]
            row += bytes((0, 0, 0, 0)) if colour is None else bytes(colour + (255,))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def mask_rows(grid, size, transparent):
    """The 1-bit transparency mask of an icon image, bottom-up, rows padded to 32 bits."""
    mask = bytearray()
    for y in reversed(range(size)):
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if transparent(x, y) else 0)
        padded = (size + 31) // 32 * 32
        mask += (bits << (padded - size)).to_bytes(padded // 8, "big")
    return bytes(mask)


def icon_16_colours(grid):
    """The grid itself: a 4-bit colour bitmap bottom-up, then the transparency mask."""
    xor = bytearray()
    for y in reversed(range(SIZE)):
        for x in range(0, SIZE, 2):
            xor.append((grid[y][x] << 4) | grid[y][x + 1])
    mask = mask_rows(grid, SIZE, lambda x, y: grid[y][x] == 0)
    palette = b"".join(bytes((c[2], c[1], c[0], 0)) if c else b"\0\0\0\0" for c in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask),
                       0, 0, 16, 0)
    return info + palette + bytes(xor) + mask


def resampled(grid, size):
    """The grid at size x size in RGBA: each pixel the average of the grid area it covers,
    colours weighted by their opacity, so that edges stay as smooth as the grid allows."""
    common = SIZE * size // math.gcd(SIZE, size)
    up, down = common // SIZE, common // size
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            cells = [PALETTE[grid[(y * down + j) // up][(x * down + i) // up]]
                     for j in range(down) for i in range(down)]
            opaque = [c for c in cells if c is not None]
            alpha = round(255 * len(opaque) / len(cells))
            colour = tuple(round(sum(c[k] for c in opaque) / len(opaque)) if opaque else 0
                           for k in range(3))
            row.append(colour + (alpha,))
        pixels.append(row)
    return pixels


def icon_true_colour(grid, size):
    """A 32-bit BGRA bitmap with its alpha, bottom-up, then the mask of what is clear: the
    grid itself at its own size, else averaged to size."""
    if len(grid) == size:
        pixels = [[PALETTE[i] + (255,) if PALETTE[i] else (0, 0, 0, 0) for i in row]
                  for row in grid]
    else:
        pixels = resampled(grid, size)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(pixels)
                   for r, g, b, a in row)
    mask = mask_rows(grid, size, lambda x, y: pixels[y][x][3] == 0)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask),
                       0, 0, 0, 0)
    return info + xor + mask


def ico(grid, small):
    # Width, height (0 for 256), colours (0 for more than 256), bits per pixel, image.
    images = [(SIZE, SIZE, 16, 4, icon_16_colours(grid)),
              (SMALL, SMALL, 0, 32, icon_true_colour(small, SMALL)),
              (48, 48, 0, 32, icon_true_colour(grid, 48))]
    images.append((0, 0, 0, 32, png(grid, 256 // SIZE)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, data = b"", b""
    for width, height, colours, bits, image in images:
        entries += struct.pack("<BBBBHHII", width, height, colours, 0, 1, bits, len(image),
                               offset + len(data))
        data += image
    return directory + entries + data


def svg(grid):
    parts = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
             'viewBox="0 0 32 32" shape-rendering="crispEdges">',
             '<title>Ventarion</title>']
    for y in range(SIZE):
        x = 0
        while x < SIZE:
            index = grid[y][x]
            run = 1
            while x + run < SIZE and grid[y][x + run] == index:
                run += 1
            if index:
                r, g, b = PALETTE[index]
                parts.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" '
                             f'fill="#{r:02x}{g:02x}{b:02x}"/>')
            x += run
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def xpm(grid):
    # One character per palette index; XPM is C source that Qt reads without a plugin.
    keys = " .+@#$%&*=-;>,')"
    lines = ["/* XPM */", "static const char* const ventarion_xpm[] = {",
             f'"{SIZE} {SIZE} {len(PALETTE)} 1",']
    for index, colour in enumerate(PALETTE):
        value = "None" if colour is None else "#%02X%02X%02X" % colour
        lines.append(f'"{keys[index]} c {value}",')
    for y, row in enumerate(grid):
        end = "};" if y == SIZE - 1 else ","
        lines.append('"' + "".join(keys[i] for i in row) + '"' + end)
    return "\n".join(lines) + "\n"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    grid = draw()
    for scale in (1, 2, 4, 8):
        with open(os.path.join(out, f"ventarion-{SIZE * scale}.png"), "wb") as f:
            f.write(png(grid, scale))
    with open(os.path.join(out, f"ventarion-{LARGE}.png"), "wb") as f:
        f.write(png(draw_large(), 1))
    with open(os.path.join(out, "ventarion.ico"), "wb") as f:
        f.write(ico(grid, draw_small()))
    with open(os.path.join(out, "ventarion.svg"), "w", encoding="utf-8") as f:
        f.write(svg(grid))
    with open(os.path.join(out, "ventarion.xpm"), "w", encoding="ascii") as f:
        f.write(xpm(grid))


if __name__ == "__main__":
    main()
