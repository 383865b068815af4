#!/usr/bin/python3
"""Draws the header bar's pictures: the maker's logo for the dark and the light theme
(1212 x 250 RGBA PNG each: a round emblem with a phase-distorted wave, and the wordmark in our
own stroke lettering) and the globe icon beside the product name (a filled outline in a
512 x 512 design square, written in JUCE's binary path stream format: 'n' for non-zero
winding, then 'm'/'l'/'b' markers with little-endian float32 coordinates, 'c' to close, 'e').

Deterministic. Needs Debian's python3-numpy; run with /usr/bin/python3:
    /usr/bin/python3 scripts/make-bar-pictures.py
"""

import importlib.util
import math
import os
import struct

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "resources")
WIDTH, HEIGHT = 1212, 250

_knob_source = importlib.util.spec_from_file_location("make_knob", os.path.join(HERE, "make-knob.py"))
_knob = importlib.util.module_from_spec(_knob_source)
_knob_source.loader.exec_module(_knob)
write_png = _knob.write_png


# ---------------------------------------------------------------------------------------------
# Logo: polylines stroked with round caps, anti-aliased from the exact distance to each segment.

def arc(cx, cy, rx, ry, a0, a1, n=40):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


# Letters on a cap height of 1 (y down): (advance width, list of polylines).
LETTERS = {
    "Q": (0.74, [arc(0.35, 0.5, 0.35, 0.5, 0, 360, 64), [(0.47, 0.72), (0.74, 1.04)]]),
    "U": (0.62, [[(0.0, 0.0), (0.0, 0.64)] + arc(0.31, 0.64, 0.31, 0.36, 180, 0, 32)[1:] + [(0.62, 0.0)]]),
    "O": (0.70, [arc(0.35, 0.5, 0.35, 0.5, 0, 360, 64)]),
    "S": (0.60, [arc(0.3, 0.25, 0.29, 0.25, -25, -270, 36) + arc(0.3, 0.75, 0.3, 0.25, -90, 155, 36)[1:]]),
    "T": (0.62, [[(0.0, 0.0), (0.62, 0.0)], [(0.31, 0.0), (0.31, 1.0)]]),
    "E": (0.54, [[(0.54, 0.0), (0.0, 0.0), (0.0, 1.0), (0.54, 1.0)], [(0.0, 0.5), (0.44, 0.5)]]),
    "L": (0.50, [[(0.0, 0.0), (0.0, 1.0), (0.5, 1.0)]]),
}


class Canvas:
    def __init__(self):
        ys, xs = np.mgrid[0:HEIGHT, 0:WIDTH]
        self.x = xs + 0.5
        self.y = ys + 0.5
        self.rgb = np.zeros((HEIGHT, WIDTH, 3))
        self.alpha = np.zeros((HEIGHT, WIDTH))

    def stroke(self, points, half_width, colour):
        cover = np.zeros((HEIGHT, WIDTH))
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            x0 = max(int(min(ax, bx) - half_width - 2), 0)
            x1 = min(int(max(ax, bx) + half_width + 3), WIDTH)
            y0 = max(int(min(ay, by) - half_width - 2), 0)
            y1 = min(int(max(ay, by) + half_width + 3), HEIGHT)
            if x0 >= x1 or y0 >= y1:
                continue
            px, py = self.x[y0:y1, x0:x1], self.y[y0:y1, x0:x1]
            dx, dy = bx - ax, by - ay
            length2 = max(dx * dx + dy * dy, 1e-9)
            t = np.clip(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0)
            distance = np.hypot(px - (ax + t * dx), py - (ay + t * dy))
            local = np.clip(half_width - distance + 0.5, 0.0, 1.0)
            cover[y0:y1, x0:x1] = np.maximum(cover[y0:y1, x0:x1], local)
        self.paint(cover, colour)

    def paint(self, cover, colour):
        c = np.array(colour) / 255.0
        out_alpha = cover + self.alpha * (1.0 - cover)
        safe = np.maximum(out_alpha, 1e-9)[..., None]
        self.rgb = (c * cover[..., None] + self.rgb * (self.alpha * (1.0 - cover))[..., None]) / safe
        self.alpha = out_alpha

    def rgba(self):
        data = np.dstack([self.rgb * 255.0, self.alpha * 255.0])
        return np.round(np.clip(data, 0.0, 255.0)).astype(np.uint8)


def draw_logo(letter_colour, accent, wave_colour):
    canvas = Canvas()

    # Emblem: a ring, and inside it one cycle of a phase-distorted cosine (the knee moves the
    # phase forward quickly, then slowly: the instrument's own kind of wave).
    cx, cy, r = 125.0, 125.0, 100.0
    canvas.stroke(arc(cx, cy, r, r, 0, 360, 96), 7.0, accent)
    knee = 0.18
    wave = []
    for i in range(161):
        phase = i / 160.0
        warped = 0.5 * phase / knee if phase < knee else 0.5 + 0.5 * (phase - knee) / (1.0 - knee)
        wave.append((cx - 68.0 + 136.0 * phase, cy - 46.0 * math.cos(2.0 * math.pi * warped)))
    canvas.stroke(wave, 6.0, wave_colour)

    # Wordmark.
    cap, left, top = 136.0, 286.0, 57.0
    half_width = 0.062 * cap
    x = left
    for ch in "QUOSTEL":
        advance, lines = LETTERS[ch]
        for line in lines:
            canvas.stroke([(x + px * cap, top + py * cap) for px, py in line], half_width, letter_colour)
        x += (advance + 0.26) * cap

    # A thin rule under the wordmark, in the accent colour.
    canvas.stroke([(left, top + cap + 30.0), (x - 0.26 * cap, top + cap + 30.0)], 2.5, accent)
    return canvas.rgba()


# ---------------------------------------------------------------------------------------------
# Globe: a ring, three meridians and three parallels, all outer contours clockwise and all holes
# anticlockwise (y down), so non-zero winding fills their union and leaves the gaps open.

KAPPA = 0.5522847498


def ellipse(cx, cy, rx, ry, clockwise):
    k_x, k_y = KAPPA * rx, KAPPA * ry
    # Quarter arcs right -> bottom -> left -> top, which runs clockwise on screen.
    quarters = [
        ((cx + rx, cy + k_y), (cx + k_x, cy + ry), (cx, cy + ry)),
        ((cx - k_x, cy + ry), (cx - rx, cy + k_y), (cx - rx, cy)),
        ((cx - rx, cy - k_y), (cx - k_x, cy - ry), (cx, cy - ry)),
        ((cx + k_x, cy - ry), (cx + rx, cy - k_y), (cx + rx, cy)),
    ]
    if not clockwise:
        points = [(cx + rx, cy)] + [p for q in quarters for p in q]
        points.reverse()
        quarters = [tuple(points[i:i + 3]) for i in range(1, len(points) - 1, 3)]
    ops = [("m", (cx + rx, cy))]
    ops += [("b", q[0] + q[1] + q[2]) for q in quarters]
    ops.append(("c", ()))
    return ops


def rectangle(x0, y0, x1, y1):
    return [("m", (x0, y0)), ("l", (x1, y0)), ("l", (x1, y1)), ("l", (x0, y1)), ("c", ())]


def globe_ops():
    c, outer, ring = 256.0, 240.0, 28.0
    inner = outer - ring
    line = 22.0
    ops = ellipse(c, c, outer, outer, True) + ellipse(c, c, inner, inner, False)
    mid = outer - ring / 2
    ops += ellipse(c, c, 112.0 + line / 2, mid + line / 2, True) + ellipse(c, c, 112.0 - line / 2, mid - line / 2, False)
    ops += rectangle(c - line / 2, c - mid, c + line / 2, c + mid)
    for offset in (-112.0, 0.0, 112.0):
        far = abs(offset) + line / 2
        half = math.sqrt(inner * inner - far * far) + ring / 2
        ops += rectangle(c - half, c + offset - line / 2, c + half, c + offset + line / 2)
    return ops


def path_stream(ops):
    out = bytearray(b"n")
    for marker, values in ops:
        out += marker.encode("ascii")
        for v in values:
            out += struct.pack("<f", v)
    out += b"e"
    return bytes(out)


if __name__ == "__main__":
    os.makedirs(RESOURCES, exist_ok=True)
    write_png(os.path.join(RESOURCES, "bar-logo-dark.png"),
              draw_logo((222, 226, 234), (108, 196, 255), (255, 190, 90)))
    write_png(os.path.join(RESOURCES, "bar-logo-light.png"),
              draw_logo((34, 38, 46), (31, 111, 176), (196, 102, 20)))
    with open(os.path.join(RESOURCES, "bar-globe-path.bin"), "wb") as f:
        f.write(path_stream(globe_ops()))
