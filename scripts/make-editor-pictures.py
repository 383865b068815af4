#!/usr/bin/python3
"""Draws the editor's own pictures into resources/:

  brivane-logo.png        600 x 200   the product logo (emblem and wordmark), shown at half
                                      opacity above the master strip, the same in both themes
  signal-flow.png         1734 x 740  the signal flow of a voice and of the master chain, opened
                                      from the "View Flow" button; drawn for the dark theme (the
                                      editor inverts it for the light one)
  randomizer-strip.png    744 x 116   the face of the three randomiser buttons: a die at each end
                                      and a faint row of random steps, under the button's caption

Each picture is drawn as vector graphics with reportlab into a one-page PDF, in our own typefaces
(resources/Brivane*.ttf), and rasterised at one pixel per point by poppler's pdftocairo with a
transparent background. Deterministic: the random steps come from a seeded generator.

Needs Debian's python3-reportlab and poppler-utils (scripts/setup.sh); run with /usr/bin/python3:
    /usr/bin/python3 scripts/make-editor-pictures.py
"""

import math
import os
import random
import subprocess
import tempfile

from reportlab.lib.colors import Color
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "resources"))

pdfmetrics.registerFont(TTFont("Panel", os.path.join(RESOURCES, "BrivanePanel.ttf")))
pdfmetrics.registerFont(TTFont("Display", os.path.join(RESOURCES, "BrivaneDisplay.ttf")))
pdfmetrics.registerFont(TTFont("Caption", os.path.join(RESOURCES, "BrivaneCaption.ttf")))


def rgb(hex_colour, alpha=1.0):
    v = int(hex_colour.lstrip("#"), 16)
    return Color(((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, alpha)


class Sheet:
    """A reportlab page with y running down, as in the editor, and a few drawing helpers."""

    def __init__(self, path, width, height):
        self.width, self.height = width, height
        self.c = canvas.Canvas(path, pagesize=(width, height), invariant=1, pageCompression=1)

    def y(self, y):
        return self.height - y

    def fill(self, colour):
        self.c.setFillColor(colour)
        self.c.setFillAlpha(colour.alpha)

    def stroke(self, colour, width):
        self.c.setStrokeColor(colour)
        self.c.setStrokeAlpha(colour.alpha)
        self.c.setLineWidth(width)

    def rounded(self, x, y, w, h, r, fill=None, outline=None, line=1.0):
        if fill is not None:
            self.fill(fill)
        if outline is not None:
            self.stroke(outline, line)
        self.c.roundRect(x, self.y(y + h), w, h, r, stroke=int(outline is not None), fill=int(fill is not None))

    def polyline(self, points, colour, width, closed=False, fill=None, cap=1, join=1, dash=None):
        path = self.c.beginPath()
        path.moveTo(points[0][0], self.y(points[0][1]))
        for px, py in points[1:]:
            path.lineTo(px, self.y(py))
        if closed:
            path.close()
        if fill is not None:
            self.fill(fill)
        if colour is not None:
            self.stroke(colour, width)
        self.c.setLineCap(cap)
        self.c.setLineJoin(join)
        self.c.setDash(dash if dash else [])
        self.c.drawPath(path, stroke=int(colour is not None), fill=int(fill is not None))
        self.c.setDash([])

    def text(self, x, y, string, font, size, colour, align="left"):
        """Draws string with its baseline at y (y down)."""
        self.fill(colour)
        self.c.setFont(font, size)
        if align == "centre":
            self.c.drawCentredString(x, self.y(y), string)
        elif align == "right":
            self.c.drawRightString(x, self.y(y), string)
        else:
            self.c.drawString(x, self.y(y), string)

    def text_width(self, string, font, size):
        return pdfmetrics.stringWidth(string, font, size)

    def finish(self):
        self.c.showPage()
        self.c.save()


def rasterise(pdf_path, png_path, width, height):
    stem = os.path.splitext(png_path)[0]
    subprocess.run(["pdftocairo", "-png", "-transp", "-singlefile", "-r", "72", pdf_path, stem], check=True)
    # pdftocairo rounds the page size up; the page is drawn to whole points, so it matches.
    with open(png_path, "rb") as f:
        header = f.read(24)
    w = int.from_bytes(header[16:20], "big")
    h = int.from_bytes(header[20:24], "big")
    if (w, h) != (width, height):
        raise SystemExit("%s came out %d x %d, not %d x %d" % (png_path, w, h, width, height))


def draw_to_png(name, width, height, painter):
    with tempfile.TemporaryDirectory() as scratch:
        pdf = os.path.join(scratch, "page.pdf")
        sheet = Sheet(pdf, width, height)
        painter(sheet)
        sheet.finish()
        rasterise(pdf, os.path.join(RESOURCES, name), width, height)


def pd_wave(x0, y0, w, h, knee, cycles=1, points=240):
    """One or more cycles of a phase-distorted cosine: the phase runs fast up to the knee, then
    slowly, which bends the cosine into the instrument's saw-like shape. y down, peak at y0."""
    out = []
    for i in range(points + 1):
        t = i / points * cycles
        phase = t - math.floor(t) if i < points else 1.0
        warped = 0.5 * phase / knee if phase < knee else 0.5 + 0.5 * (phase - knee) / (1.0 - knee)
        out.append((x0 + w * i / points, y0 + h * (0.5 - 0.5 * math.cos(2.0 * math.pi * warped))))
    return out


# ---------------------------------------------------------------------------------------------
# The product logo.

BLUE = "#4aa8ff"
AMBER = "#f2a33a"
INK = "#12141a"
PAPER = "#eef1f6"


def resonant_wave(x0, y0, w, h, cycles, ripples, points=400):
    """The classic phase-distortion resonance: in every cycle a fast cosine that dies away under a
    falling ramp and starts again, drawn with its peaks up: y down, resting on y0 + h, the highest
    peak at y0."""
    values = []
    for i in range(points + 1):
        t = i / points * cycles
        phase = t - math.floor(t) if i < points else 1.0
        values.append(1.0 - (1.0 - phase) * (1.0 - math.cos(2.0 * math.pi * ripples * phase)))
    top, bottom = max(values), min(values)
    return [(x0 + w * i / points, y0 + h * (v - bottom) / (top - bottom)) for i, v in enumerate(values)]


def outlined_text(s, x, baseline, string, font, size, fill, outline, outline_width, spacing=0.0):
    text = s.c.beginText()
    text.setTextOrigin(x, s.y(baseline))
    text.setFont(font, size)
    text.setCharSpace(spacing)
    text.setTextRenderMode(2)   # fill, then stroke
    s.fill(fill)
    s.stroke(outline, outline_width)
    s.c.setLineJoin(1)
    text.textLine(string)
    s.c.drawText(text)
    return s.text_width(string, font, size) + spacing * (len(string) - 1)


def paint_logo(s):
    # Emblem: a rounded square holding two cycles of the resonant phase-distortion wave.
    ex, ey, size = 12, 25, 150
    s.rounded(ex, ey, size, size, 28, fill=rgb(INK, 0.92), outline=rgb(BLUE), line=9)
    s.polyline(resonant_wave(ex + 24, ey + 36, size - 48, size - 72, cycles=2, ripples=3), rgb(AMBER), 8)

    # Wordmark, outlined in ink so that it reads on the dark and on the light background alike,
    # fitted between the emblem and the right edge.
    left, right, spacing = 184, 590, 4.0
    word = "BRIVANE"
    size_pt = 100.0
    while s.text_width(word, "Caption", size_pt) + spacing * (len(word) - 1) > right - left:
        size_pt -= 0.5
    width = outlined_text(s, left, 118, word, "Caption", size_pt, rgb(PAPER), rgb(INK), 5, spacing)
    right = left + width

    # "SYNTH" under it, right-aligned with the wordmark, after a rule in the accent colour.
    sub, sub_size, sub_spacing = "SYNTH", 44, 8.0
    sub_width = s.text_width(sub, "Caption", sub_size) + sub_spacing * (len(sub) - 1)
    rule_end = right - sub_width - 20
    s.polyline([(left + 6, 154), (rule_end, 154)], rgb(INK), 11)
    s.polyline([(left + 6, 154), (rule_end, 154)], rgb(BLUE), 6)
    outlined_text(s, right - sub_width, 170, sub, "Caption", sub_size, rgb(AMBER), rgb(INK), 3.5, sub_spacing)


# ---------------------------------------------------------------------------------------------
# The signal flow.

BACK = "#15161c"
BOX = "#23252e"
TEXT = "#e8eaf0"
DIM = "#9ca3b2"
VIOLET = "#b48cff"
GREEN = "#6fd49a"


def arrow(s, points, colour, width=4.0, head=16.0, dash=None):
    s.polyline(points, colour, width, dash=dash)
    (ax, ay), (bx, by) = points[-2], points[-1]
    angle = math.atan2(by - ay, bx - ax)
    left = (bx - head * math.cos(angle - 0.42), by - head * math.sin(angle - 0.42))
    right = (bx - head * math.cos(angle + 0.42), by - head * math.sin(angle + 0.42))
    s.polyline([left, (bx, by), right], colour, width, closed=True, fill=colour)


def block(s, x, y, w, h, title, lines, accent):
    s.rounded(x, y, w, h, 14, fill=rgb(BOX), outline=rgb(accent), line=3.5)
    s.text(x + w / 2, y + 42, title, "Caption", 30, rgb(TEXT), align="centre")
    for i, line in enumerate(lines):
        s.text(x + w / 2, y + 76 + i * 28, line, "Display", 24, rgb(DIM), align="centre")
    return (x, y, w, h)


def pill(s, x, y, w, text, colour):
    s.rounded(x, y, w, 38, 19, fill=rgb(BACK), outline=rgb(colour), line=2.5)
    s.text(x + w / 2, y + 27, text, "Display", 23, rgb(colour), align="centre")


def node(s, x, y, symbol, colour):
    s.c.setFillColor(rgb(BOX))
    s.stroke(rgb(colour), 3.5)
    s.c.circle(x, s.y(y), 22, stroke=1, fill=1)
    s.text(x, y + 11, symbol, "Caption", 32, rgb(TEXT), align="centre")


def paint_flow(s):
    W, H = s.width, s.height
    s.rounded(0, 0, W, H, 24, fill=rgb(BACK))
    s.text(40, 58, "Brivane Synth", "Caption", 40, rgb(TEXT))
    s.text(40 + s.text_width("Brivane Synth", "Caption", 40) + 18, 58, "signal flow", "Display", 34, rgb(DIM))

    # Voice row -------------------------------------------------------------------------------
    s.text(40, 118, "EACH VOICE", "Caption", 24, rgb(BLUE))
    s.text(40 + s.text_width("EACH VOICE", "Caption", 24) + 14, 118,
           "one per sounding note, up to 20 (Voices)", "Display", 24, rgb(DIM))
    top, h = 190, 150
    mid = top + 70
    midi = block(s, 40, top, 150, h, "MIDI", ["keys", "host"], GREEN)
    arp = block(s, 240, top, 190, h, "ARP", ["Arp/Retrig", "Rate \u00b7 Mode"], GREEN)
    osc = block(s, 470, top, 300, h, "OSCILLATOR", ["AMFM phase dist.", "or DWPM \u00b7 Warp"], BLUE)
    flt = block(s, 880, top, 250, h, "FILTERS", ["BP / LP pairs", "CZ PD Blender"], BLUE)
    amp = block(s, 1210, top, 200, h, "AMP ENV", ["A D S R", "Velo"], BLUE)
    sat = block(s, 1490, top, 140, h, "SAT", ["drive"], BLUE)

    def right(b):
        return b[0] + b[2]

    arrow(s, [(right(midi), mid), (arp[0] - 4, mid)], rgb(GREEN))
    arrow(s, [(right(arp), mid), (osc[0] - 4, mid)], rgb(GREEN))
    node(s, 815, mid, "+", BLUE)
    arrow(s, [(right(osc), mid), (815 - 26, mid)], rgb(BLUE))
    arrow(s, [(815 + 22, mid), (flt[0] - 4, mid)], rgb(BLUE))
    arrow(s, [(right(flt), mid), (amp[0] - 4, mid)], rgb(BLUE))
    node(s, 1450, mid, "+", BLUE)
    arrow(s, [(right(amp), mid), (1450 - 26, mid)], rgb(BLUE))
    arrow(s, [(1450 + 22, mid), (sat[0] - 4, mid)], rgb(BLUE))

    # Noise: before the filters (Noise+) or after them (+Noise, the default).
    noise = block(s, 640, 405, 170, 80, "NOISE", [], VIOLET)
    arrow(s, [(700, noise[1]), (700, 372), (815, 372), (815, mid + 26)], rgb(VIOLET), width=3, dash=[10, 8])
    s.text(760, 396, "Noise+", "Display", 22, rgb(VIOLET), align="centre")
    arrow(s, [(right(noise), 445), (1450, 445), (1450, mid + 26)], rgb(VIOLET), width=3)
    s.text(1180, 437, "+Noise", "Display", 22, rgb(VIOLET), align="centre")

    # Sub-oscillator and the dry path join after the saturation.
    node(s, 1680, mid, "+", BLUE)
    arrow(s, [(right(sat), mid), (1680 - 26, mid)], rgb(BLUE))
    s.rounded(1470, 405, 170, 80, 14, fill=rgb(BOX), outline=rgb(BLUE), line=3.5)
    s.text(1555, 440, "SUB", "Caption", 28, rgb(TEXT), align="centre")
    s.text(1555, 470, "\u00bd or \u00bc pitch", "Display", 22, rgb(DIM), align="centre")
    arrow(s, [(1640, 445), (1668, 445), (1668, mid + 22)], rgb(BLUE), width=3)
    arrow(s, [(615, top + h), (615, 510), (1692, 510), (1692, mid + 20)], rgb(DIM), width=3, dash=[4, 8])
    s.text(1160, 538, "Dry: the oscillator around the filters", "Display", 22, rgb(DIM), align="centre")

    # Modulation that shapes the voice, each pill over what it moves.
    def modulates(b, text):
        pill(s, b[0] + 10, 132, b[2] - 20, text, VIOLET)
        arrow(s, [(b[0] + b[2] / 2, 170), (b[0] + b[2] / 2, b[1] - 2)], rgb(VIOLET), width=2.5, head=11)

    modulates(osc, "LFO \u00b7 sweep \u00b7 vibrato")
    modulates(flt, "Env Filter \u00b7 LFO shift")
    modulates(amp, "LFO gain")

    # Master row ------------------------------------------------------------------------------
    s.text(40, 590, "MASTER", "Caption", 24, rgb(AMBER))
    s.text(40 + s.text_width("MASTER", "Caption", 24) + 14, 590, "all voices together, stereo out",
           "Display", 24, rgb(DIM))
    mtop, mh = 612, 104
    mmid = mtop + mh / 2
    chain = [
        (40, 150, "\u03a3 voices", []),
        (230, 250, "FX1  EQ", ["LP \u00b7 notch \u00b7 shelf \u00b7 HP"]),
        (520, 200, "FX2  AMP", ["cabinet \u00b7 Mix"]),
        (760, 300, "FX3  FX", ["delay \u00b7 shimmer \u00b7 reverb"]),
        (1100, 200, "MASTER", ["gain (dB)"]),
        (1340, 150, "LIM", ["look-ahead"]),
        (1530, 160, "OUT", ["meter \u00b7 L R"]),
    ]
    previous = None
    for x, w, title, lines in chain:
        s.rounded(x, mtop, w, mh, 14, fill=rgb(BOX), outline=rgb(AMBER), line=3.5)
        s.text(x + w / 2, mtop + (44 if lines else 62), title, "Caption", 28, rgb(TEXT), align="centre")
        for i, line in enumerate(lines):
            s.text(x + w / 2, mtop + 80 + i * 26, line, "Display", 22, rgb(DIM), align="centre")
        if previous is not None:
            arrow(s, [(previous, mmid), (x - 4, mmid)], rgb(AMBER))
        previous = x + w

    # From the voices' sum down to the master chain.
    arrow(s, [(1702, mid), (1716, mid), (1716, 570), (115, 570), (115, mtop - 4)], rgb(AMBER), width=3)


# ---------------------------------------------------------------------------------------------
# The randomiser buttons' face.

def die(s, cx, cy, size, angle, pips):
    # Shown about twelve pixels high: solid shapes and big pips, no fine outline to alias away.
    c = s.c
    c.saveState()
    c.translate(cx, s.y(cy))
    c.rotate(angle)
    s.fill(rgb(AMBER))
    c.roundRect(-size / 2, -size / 2, size, size, size * 0.22, stroke=0, fill=1)
    s.fill(rgb(INK))
    step = size * 0.27
    for px, py in pips:
        c.circle(px * step, -py * step, size * 0.11, stroke=0, fill=1)
    c.restoreState()


def paint_randomizer(s):
    W, H = s.width, s.height
    # A row of random steps, strongest at the ends and fading towards the middle, where the
    # button writes its caption.
    rng = random.Random(20240611)
    bars, x0, x1 = 24, 128, W - 128
    step = (x1 - x0) / bars
    for i in range(bars):
        centre = abs((i + 0.5) / bars - 0.5) * 2.0          # 0 in the middle, 1 at the ends
        alpha = 0.05 + 0.45 * centre ** 2
        height = 18 + rng.random() * 70
        colour = rgb(BLUE, alpha)
        s.rounded(x0 + i * step + 4, H / 2 + 42 - height, step - 8, height, 4, fill=colour)
    die(s, 58, H / 2, 96, -12, [(-1, -1), (1, 1), (0, 0), (-1, 1), (1, -1)])
    die(s, W - 58, H / 2, 96, 10, [(-1, -1), (1, 1), (-1, 1), (1, -1)])


if __name__ == "__main__":
    draw_to_png("brivane-logo.png", 600, 200, paint_logo)
    draw_to_png("signal-flow.png", 1734, 740, paint_flow)
    draw_to_png("randomizer-strip.png", 744, 116, paint_randomizer)
