"""Screenshots read back: WCAG's contrast of two colours, and a picture's pixels read once
with ImageMagick's convert."""

import subprocess


def luminance(rgb):
    """The relative luminance of an sRGB colour given as (r, g, b) from 0 to 255."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(one, other):
    """WCAG's contrast, from 1 (the same) to 21 (black on white)."""
    a, b = sorted((luminance(one), luminance(other)))
    return (b + 0.05) / (a + 0.05)


class Picture:
    """A picture's pixels as (r, g, b) tuples, read once as PPM."""

    def __init__(self, path, env=None):
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], env=env,
                             capture_output=True, check=True).stdout
        # P6, width, height, maxval, then the samples.
        fields, pos = [], 0
        while len(fields) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[pos:end])
            pos = end
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[pos + 1:]

    def row(self, y, x=0, width=None):
        """A row's samples from x on, as bytes."""
        width = self.width - x if width is None else width
        start = 3 * (y * self.width + x)
        return self.data[start:start + 3 * width]

    def at(self, x, y):
        return tuple(self.row(y, x, 1))

    def area(self, x, y, width, height):
        return [self.at(i, j) for j in range(y, y + height) for i in range(x, x + width)]
