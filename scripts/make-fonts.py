#!/usr/bin/python3
"""Builds the instrument's three embedded typefaces from Debian's DejaVu fonts.

Each face keeps the character blocks the user interface writes in, gets the glyphs of our own
(U+007F drawn as an infinity sign, the four filter-response symbols at U+E000..U+E003, a computer
mouse at U+1F5B1 for the generator panel's help label, whose text follows it with the emoji
variation selector U+FE0F, kept from DejaVu as an empty glyph of no width, and four symbols of the
editor's captions in place of Latin letters: U+0188 an envelope, which heads the two envelope
amount sliders, U+00B5 and U+00A7 a minus and a plus, the two ends of those bipolar sliders, and
U+00B6 a pulse wave, which heads the pulse mix), loses
the hinting instructions that the renderer never reads, carries its kerning in a 'kern' table
(the only kerning JUCE reads on Linux) and is renamed to our family name, as the licence asks of
modified copies. The licence text is written next to the fonts.

Needs Debian's python3-fontforge, fonts-dejavu-core and fonts-dejavu-extra; run with
/usr/bin/python3 (see scripts/setup.sh). The generated files are committed, so a build needs no
font tools:  /usr/bin/python3 scripts/make-fonts.py
"""

import math
import os
import sys

import fontforge

SOURCE_DIR = "/usr/share/fonts/truetype/dejavu"
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# (source file, output file, family, style): the display face of knobs, menus and buttons; the
# face of the editor's painted texts; the face of the centred-text buttons and the header bar.
FACES = [
    ("DejaVuSansCondensed.ttf", "BrivaneDisplay.ttf", "Brivane Display", "Regular"),
    ("DejaVuSans.ttf", "BrivanePanel.ttf", "Brivane Panel", "Regular"),
    ("DejaVuSansCondensed-Bold.ttf", "BrivaneCaption.ttf", "Brivane Caption", "Bold"),
]

# Unicode blocks kept: Latin with its supplements and extensions (names of presets and authors),
# Greek, punctuation, super- and subscripts, currency, letter-like symbols, arrows, mathematical
# operators, geometric shapes, miscellaneous symbols and dingbats (stars, sharps, ticks, crosses).
KEPT_RANGES = [
    (0x0020, 0x007E), (0x00A0, 0x024F), (0x0370, 0x03FF),
    (0x2000, 0x206F), (0x2070, 0x209F), (0x20A0, 0x20CF), (0x2100, 0x214F),
    (0x2190, 0x21FF), (0x2200, 0x22FF), (0x25A0, 0x25FF), (0x2600, 0x26FF), (0x2700, 0x27BF),
    (0xFE0F, 0xFE0F),
]

# Characters the texts of the user interface use; the build fails when a source lacks one.
REQUIRED = "«»©↑→¶µ§ƈ¢±²³·×÷−–—…≈≠≤≥πμ√∞★♯✓✗ÇɊ⁴⁶⁸₁₂"

INFINITY = 0x221E
DELETE_AS_INFINITY = 0x007F
FILTER_GLYPHS = [0xE000, 0xE001, 0xE002, 0xE003]   # notch, low-pass, high-pass, high shelf
COMPUTER_MOUSE = 0x1F5B1
ENVELOPE = 0x0188                      # drawn over the Latin small c with hook
PULSE = 0x00B6                         # over the pilcrow
BIPOLAR_ENDS = [(0x00B5, 0x2212), (0x00A7, 0x002B)]   # micro and section signs: a minus, a plus

# Where the drawn symbols sit: the filter responses, the envelope and the pulse share one box.
SYMBOL_BOTTOM, SYMBOL_TOP = 0.02, 0.70   # of the em


def stroke_polyline(font, code, points, width):
    """A glyph drawn as one stroked line through points (x, y in em units), width em wide."""
    glyph = font.createChar(code)
    glyph.clear()
    pen = glyph.glyphPen()
    pen.moveTo((points[0][0] * font.em, points[0][1] * font.em))
    for x, y in points[1:]:
        pen.lineTo((x * font.em, y * font.em))
    pen.endPath()
    pen = None
    glyph.stroke("circular", font.em * 0.075, "round", "round")
    glyph.removeOverlap()
    glyph.round()
    glyph.width = int(font.em * width)


def draw_envelope_glyph(font):
    """An envelope's course: a fast rise from the floor, a decay to the sustain level, a held
    sustain and the release back to the floor."""
    b, t = SYMBOL_BOTTOM, SYMBOL_TOP
    stroke_polyline(font, ENVELOPE, [(0.07, b), (0.22, t), (0.38, b + 0.55 * (t - b)), (0.56, b + 0.55 * (t - b)),
                                     (0.73, b)], 0.8)


def draw_pulse_glyph(font):
    """One period of a pulse wave: low, a narrow high, low again."""
    b, t = SYMBOL_BOTTOM, SYMBOL_TOP
    stroke_polyline(font, PULSE, [(0.07, b), (0.22, b), (0.22, t), (0.44, t), (0.44, b), (0.66, b)], 0.73)


def copy_glyph(font, source, target):
    font.selection.select(source)
    font.copy()
    font.createChar(target)
    font.selection.select(target)
    font.paste()


def response_curve(kind, t):
    """Height 0..1 of a filter's magnitude response drawn across t = 0..1."""
    if kind == 0xE000:   # notch: flat, one sharp dip to the floor in the middle
        return 1.0 - math.exp(-((t - 0.5) / 0.075) ** 2)
    if kind == 0xE001:   # low-pass: flat, then rolls off
        return 1.0 / math.sqrt(1.0 + (t / 0.55) ** 12)
    if kind == 0xE002:   # high-pass: rises, then flat
        return 1.0 / math.sqrt(1.0 + (0.45 / max(t, 1e-6)) ** 12)
    return 0.35 + 0.65 / (1.0 + math.exp(-(t - 0.5) * 14.0))   # high shelf: low step, then high


def draw_filter_glyph(font, code):
    glyph = font.createChar(code, "uni%04X" % code)
    glyph.clear()
    width = int(font.em * 0.8)
    left, right = font.em * 0.07, width - font.em * 0.07
    bottom, top = font.em * SYMBOL_BOTTOM, font.em * SYMBOL_TOP
    pen = glyph.glyphPen()
    steps = 64
    for i in range(steps + 1):
        t = i / steps
        point = (left + t * (right - left), bottom + response_curve(code, t) * (top - bottom))
        if i == 0:
            pen.moveTo(point)
        else:
            pen.lineTo(point)
    pen.endPath()
    pen = None
    glyph.stroke("circular", font.em * 0.075, "round", "round")
    glyph.removeOverlap()
    glyph.round()
    glyph.width = width


def draw_mouse_glyph(font):
    """A computer mouse seen from above, in outline: a rounded body with its two buttons parted by a
    line, and the cable leaving the top in a curve; taller than a capital letter, as emoji are."""
    em = font.em
    glyph = font.createChar(COMPUTER_MOUSE, "u%X" % COMPUTER_MOUSE)
    glyph.clear()
    width = int(em * 0.76)
    cx = width / 2.0
    half_width = em * 0.23                       # of the body
    bottom, top = em * 0.0, em * 0.62            # of the body
    radius = half_width                          # both ends are half circles
    button_line = top - em * 0.20                # where the buttons end
    pen = glyph.glyphPen()

    def arc(centre_y, start, end, steps=24):
        return [(cx + radius * math.cos(a), centre_y + radius * math.sin(a))
                for a in (start + (end - start) * i / steps for i in range(steps + 1))]

    body = arc(top - radius, 0.0, math.pi) + arc(bottom + radius, math.pi, 2.0 * math.pi)
    pen.moveTo(body[0])
    for point in body[1:]:
        pen.lineTo(point)
    pen.closePath()

    pen.moveTo((cx - half_width, button_line))   # the buttons' lower edge
    pen.lineTo((cx + half_width, button_line))
    pen.endPath()
    pen.moveTo((cx, button_line))                # between the two buttons
    pen.lineTo((cx, top))
    pen.endPath()

    cable = [(cx, top), (cx, top + em * 0.12), (cx + em * 0.18, top + em * 0.07), (cx + em * 0.18, top + em * 0.20)]
    pen.moveTo(cable[0])                         # the cable, a cubic curve drawn in short lines
    for i in range(1, 17):
        t = i / 16.0
        weights = [(1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3]
        pen.lineTo((sum(w * p[0] for w, p in zip(weights, cable)), sum(w * p[1] for w, p in zip(weights, cable))))
    pen.endPath()
    pen = None

    glyph.stroke("circular", em * 0.075, "round", "round")
    glyph.removeOverlap()
    glyph.round()
    glyph.width = width


def keep_only_used_blocks(font):
    keep = set()
    for lo, hi in KEPT_RANGES:
        keep.update(range(lo, hi + 1))
    font.selection.all()
    font.unlinkReferences()          # composites keep their outlines when their parts go
    for lookup in font.gsub_lookups:
        font.removeLookup(lookup)
    for lookup in font.gpos_lookups:
        if not lookup.startswith("'kern'"):
            font.removeLookup(lookup)
    for glyph in list(font.glyphs()):
        if glyph.glyphname == ".notdef":
            continue
        if glyph.unicode < 0 or glyph.unicode not in keep:
            font.removeGlyph(glyph)


def rename(font, family, style, licence):
    postscript = family.replace(" ", "") + "-" + style
    font.familyname = family
    font.fontname = postscript
    font.fullname = family + " " + style
    font.weight = "Bold" if style == "Bold" else "Book"
    font.version = "1.0"
    copyright = font.copyright
    font.sfnt_names = ()
    for key, value in [("Copyright", copyright),
                       ("Family", family),
                       ("SubFamily", style),
                       ("UniqueID", family + " " + style + " 1.0"),
                       ("Fullname", family + " " + style),
                       ("Version", "Version 1.0"),
                       ("PostScriptName", postscript),
                       ("Descriptor", "Modified and renamed copy of a DejaVu font, made for Brivane Synth"),
                       ("License", licence)]:
        font.appendSFNTName("English (US)", key, value)


def licence_of(font):
    for language, key, value in font.sfnt_names:
        if language == "English (US)" and key == "License":
            return value
    sys.exit("no licence text in " + font.path)


def build(source, output, family, style):
    font = fontforge.open(os.path.join(SOURCE_DIR, source))
    for ch in REQUIRED:
        if ord(ch) not in font:
            sys.exit("%s lacks U+%04X" % (source, ord(ch)))
    licence = licence_of(font)
    keep_only_used_blocks(font)

    font.createChar(DELETE_AS_INFINITY, "uni007F")
    copy_glyph(font, INFINITY, DELETE_AS_INFINITY)
    for target, source in BIPOLAR_ENDS:
        copy_glyph(font, source, target)

    for code in FILTER_GLYPHS:
        draw_filter_glyph(font, code)
    draw_mouse_glyph(font)
    draw_envelope_glyph(font)
    draw_pulse_glyph(font)

    rename(font, family, style, licence)
    font.generate(os.path.join(RESOURCES, output), flags=("old-kern", "omit-instructions", "no-FFTM-table"))
    font.close()
    return licence


def main():
    os.environ.setdefault("SOURCE_DATE_EPOCH", "1767225600")   # reproducible head-table dates
    os.makedirs(RESOURCES, exist_ok=True)
    licences = [build(*face) for face in FACES]
    with open(os.path.join(RESOURCES, "BrivaneFonts-LICENSE.txt"), "w", encoding="utf-8") as out:
        out.write("The typefaces Brivane Display, Brivane Panel and Brivane Caption are modified copies of\n"
                  "DejaVu Sans Condensed, DejaVu Sans and DejaVu Sans Condensed Bold (Debian packages\n"
                  "fonts-dejavu-core and fonts-dejavu-extra), cut down to the characters the instrument uses,\n"
                  "with glyphs of our own added and renamed as the licence below requires.\n"
                  "They are made by scripts/make-fonts.py.\n\n")
        out.write(licences[0].rstrip() + "\n")


if __name__ == "__main__":
    main()
