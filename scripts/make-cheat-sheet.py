#!/usr/bin/python3
"""Writes the instrument's cheat sheet, resources/Tarvelo_Brivane_Synth.pdf: a short guide to the
editor's sections and controls, with the signal-flow picture (resources/signal-flow.png, made by
scripts/make-editor-pictures.py), set in our own typefaces.

The program embeds the PDF and copies it into "Tarvelo Data" for the help menu. It replaces a
copy there only when that copy is its own and not of a later edition: raise EDITION whenever the
guide's content changes. Deterministic (reportlab's invariant mode).

Needs Debian's python3-reportlab (scripts/setup.sh); run with /usr/bin/python3:
    /usr/bin/python3 scripts/make-cheat-sheet.py
To look at the pages:  pdftoppm -png -r 80 resources/Tarvelo_Brivane_Synth.pdf /tmp/cheat
"""

import os

from reportlab.lib import colors
from reportlab.lib.enums import TA_LEFT
from reportlab.lib.pagesizes import A4
from reportlab.lib.styles import ParagraphStyle
from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.platypus import (BaseDocTemplate, Frame, Image, PageTemplate, Paragraph,
                                Spacer, Table, TableStyle)

EDITION = 1

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "resources"))
OUTPUT = os.path.join(RESOURCES, "Tarvelo_Brivane_Synth.pdf")

pdfmetrics.registerFont(TTFont("Panel", os.path.join(RESOURCES, "BrivanePanel.ttf")))
pdfmetrics.registerFont(TTFont("Display", os.path.join(RESOURCES, "BrivaneDisplay.ttf")))
pdfmetrics.registerFont(TTFont("Caption", os.path.join(RESOURCES, "BrivaneCaption.ttf")))

ACCENT = colors.HexColor("#1f6fb8")
AMBER = colors.HexColor("#c07a12")
INK = colors.HexColor("#1b1d24")
GREY = colors.HexColor("#5b6170")
RULE = colors.HexColor("#c9ced8")
SHADE = colors.HexColor("#f1f3f7")

body = ParagraphStyle("body", fontName="Panel", fontSize=8.6, leading=11.2, textColor=INK, alignment=TA_LEFT)
small = ParagraphStyle("small", parent=body, fontSize=7.6, leading=9.6, textColor=GREY)
cell = ParagraphStyle("cell", parent=body, fontSize=8.0, leading=10.0)
name = ParagraphStyle("name", parent=cell, fontName="Caption", textColor=INK)
heading = ParagraphStyle("heading", fontName="Caption", fontSize=12.5, leading=15, textColor=ACCENT,
                         spaceBefore=7, spaceAfter=3, keepWithNext=1)
intro_style = ParagraphStyle("intro", parent=body, spaceAfter=3)
title = ParagraphStyle("title", fontName="Caption", fontSize=22, leading=26, textColor=INK)
subtitle = ParagraphStyle("subtitle", fontName="Display", fontSize=11, leading=14, textColor=GREY)


def section(text, intro, rows):
    """A heading, a line of introduction and a two-column table of controls."""
    parts = [Paragraph(text, heading)]
    if intro:
        parts.append(Paragraph(intro, intro_style))
    data = [[Paragraph(n, name), Paragraph(d, cell)] for n, d in rows]
    table = Table(data, colWidths=[36 * mm, None], splitByRow=1)
    table.setStyle(TableStyle([
        ("VALIGN", (0, 0), (-1, -1), "TOP"),
        ("LEFTPADDING", (0, 0), (-1, -1), 3),
        ("RIGHTPADDING", (0, 0), (-1, -1), 3),
        ("TOPPADDING", (0, 0), (-1, -1), 1.6),
        ("BOTTOMPADDING", (0, 0), (-1, -1), 1.6),
        ("ROWBACKGROUNDS", (0, 0), (-1, -1), [colors.white, SHADE]),
        ("LINEBELOW", (0, -1), (-1, -1), 0.5, RULE),
    ]))
    return parts + [table]   # the heading keeps with what follows; a long table may go on overleaf


def footer(canvas, doc):
    canvas.saveState()
    canvas.setFont("Display", 7.5)
    canvas.setFillColor(GREY)
    canvas.drawString(doc.leftMargin, 9 * mm, "Brivane Synth cheat sheet \u00b7 edition %d" % EDITION)
    canvas.drawRightString(A4[0] - doc.rightMargin, 9 * mm, "page %d" % doc.page)
    canvas.setStrokeColor(RULE)
    canvas.setLineWidth(0.5)
    canvas.line(doc.leftMargin, 12 * mm, A4[0] - doc.rightMargin, 12 * mm)
    canvas.restoreState()


def story():
    s = []
    s.append(Paragraph("Brivane Synth", title))
    s.append(Paragraph("cheat sheet: the sections of the editor and what their controls do", subtitle))
    s.append(Spacer(1, 6))
    s.append(Paragraph(
        "Brivane Synth is a polyphonic phase-distortion synthesizer. Every note gets its own voice: an "
        "oscillator with noise beside it, a pair of filters tuned to the note, an amplitude envelope, "
        "saturation and a sub-oscillator. The voices are summed and pass a master chain of equaliser, "
        "amp, delay with shimmer and reverb, master gain and limiter. The picture below is also in the "
        "editor: click <b>View Flow</b>, the small picture at the left end of the waveform strip.", body))
    s.append(Spacer(1, 5))
    picture = os.path.join(RESOURCES, "signal-flow.png")
    width = A4[0] - 2 * 16 * mm
    s.append(Image(picture, width=width, height=width * 740 / 1734))
    s.append(Spacer(1, 4))

    s += section("Working with the editor", None, [
        ("Knobs and sliders", "Drag up or down (or sideways). Double-click, or Alt+click, returns a knob to its "
         "default. Many sliders show their value in a bubble while you drag or hover."),
        ("Right-click a knob", "MIDI learn: start a learn and move a controller to bind it, or type a controller "
         "number and range by hand; forget one binding or all of them. <b>CC Map View</b> lists the bindings. "
         "\u201cMIDI Waiting CC...\u201d blinks while a learn waits for a controller."),
        ("Tooltips", "Rest the mouse on a control to read what it does. <b>Ctrl+Shift+click</b> copies the tooltip "
         "to the clipboard and offers to open a web translator with the text filled in."),
        ("Help and Options", "Top right: tooltips on or off, show or hide the randomizers, dark or light theme, "
         "this guide, the support page."),
        ("Window size", "Drag the editor's corner: it keeps its proportions, from 600 pixels wide up to the "
         "width of your screen, and remembers the size."),
    ])

    s += section("Voice and pitch (top left)", None, [
        ("pitch", "Master tuning of A, 410 to 480 Hz. Drag, or right-click to type a value."),
        ("MT \u00b7 Edit", "Microtuning from an MTS-ESP tuning source, per patch. <b>Edit</b> shows whether a "
         "source is connected, its scale, and lets you transpose the scale's root (kept in the host project)."),
        ("Voices", "How many notes may sound at once, 1 to 20. At 1 the synth plays mono."),
        ("Voice Retrig", "Mono only: every new key restarts the envelope and the LFO; without it a key "
         "played legato carries the running note on."),
        ("Glide", "Mono only: the time a new note takes to slide to its pitch."),
        ("PB", "Pitch-bend range in semitones, 1 to 12."),
    ])

    s += section("Oscillator", "Two engines share the same knobs; the <b>AMFM / DWPM</b> switch under the "
                 "oscillator section chooses one and renames the knobs that change meaning.", [
        ("Start \u00b7 Time \u00b7 Sus", "The \u201cmain pitch\u201d column: a pitch sweep at every note. "
         "Start is the pitch at note on, Sus the pitch the voice settles on (both in semitone steps, "
         "\u00b136), Time how long the sweep takes."),
        ("Pitch \u00b7 Width (AMFM)", "The phase-distortion pair: Pitch sets the ratio of the modulating wave, "
         "Width how strongly it bends the sine. With the pitch-track switch at <b>off</b> a little "
         "modulation always remains; for a pure sine choose <b>ST</b> and set Width to zero."),
        ("Multi1 \u00b7 Multi2 (DWPM)", "Multi1 sets the range of harmonics; Multi2 raises their strength "
         "(when Multi1 is above 0)."),
        ("\u00b6 Mix / Timbre offset", "Blends a pulse component into the wave (AMFM), or offsets the timbre (DWPM)."),
        ("off \u00b7 ST \u00b7 xP", "How the modulating wave follows the key: free ratio, in semitones, or "
         "in whole-number ratios."),
        ("Beating", "A small detune of the modulator in hertz, the same for every note: slow beating."),
        ("WARP engine", "Warp Begin (the warp at note on), Warp Time, and Warp Mix (the warp it moves to) fold "
         "the wave for a harder edge. The start must differ from Warp Mix for the sweep to be heard."),
        ("Env Har", "Lets the amplitude envelope move Width (or Timbre) up or down during the note."),
        ("Hi-Ctrl", "Opens the keyboard tilt (KB Hz, KB Gain, KB Slope: less level for high notes, drawn as "
         "a curve) and <b>HQ</b>, which renders the oscillator four times oversampled."),
    ])

    s += section("Noise", None, [
        ("Noise", "Switches the noise source on. Right-click to place it: <b>Noise+</b> before the filters, "
         "<b>+Noise</b> after them (the default)."),
        ("volume \u00b7 envelope \u00b7 hz", "Its level, its own envelope shape (fade in to the left of the "
         "middle, fade out to the right, none at the middle) and a high-pass filter."),
    ])

    s += section("Filters and tone", None, [
        ("Select", "The filter mode: off; band-pass pairs a fourth, a fifth or an octave apart around the "
         "note (BP 4th-, BP 4th+, BP 5th, BP 8va); a low-pass pair (LP 8va); or <b>CZ PD Blender</b>, "
         "which opens its own panel over the waveform strip."),
        ("Reso", "Resonance of the filter pair (the slider under Select)."),
        ("Peak Freq Shift", "Moves the filters away from the note, \u00b124 semitones."),
        ("Env Filter", "How far the envelope opens or closes the filters."),
        ("Sat", "Saturation, from brighter to harsh."),
        ("Gain", "Level of the oscillator into the filters. KeyNum and Gain@Key beside it lower the level "
         "of higher notes: it falls as notes rise towards KeyNum, down to Gain@Key."),
        ("Sub \u00b7 Dry", "A sine sub-oscillator two octaves down (one octave with <b>8a</b>; the small switch "
         "above it adds strain), and the oscillator's own signal around the filters."),
        ("CZ PD Blender", "cz FM Depth and FM Env (filter frequency modulation), Mix Depth, Mix Ratio "
         "(an interval), Mix Delay (tempo-synced) and Mix Decay of the blend between low-pass and all-pass."),
    ])

    s += section("Envelope", None, [
        ("A \u00b7 D \u00b7 S \u00b7 R", "Attack, decay, sustain and release of every note. The small <b>4</b> "
         "button sets a fast but smooth 4 ms attack."),
        ("Velo", "How much the key velocity sets the level."),
        ("Fast Env", "Steeper decay and release curves."),
        ("Velo to Tone", "A velocity macro: harder keys change many oscillator settings and the filters' "
         "resonance together."),
    ])

    s += section("LFO", "Each voice has its own LFO; the lamps show its rhythm. The row of \u2191 knobs "
                 "sets how much it moves each destination.", [
        ("LFO", "Shape: off, sinus, triangle, square, random, fractosc and three staircases."),
        ("Rate \u00b7 T \u00b7 :2", "Speed; <b>T</b> locks it to the tempo, <b>:2</b> halves it."),
        ("Slope", "Smooths the steps of the square, random and staircase shapes."),
        ("\u2191 destinations", "From left: pitch, Width (or Pitch with <b>Swap Target</b>), \u00b6 Mix, "
         "filter shift, gain."),
        ("Vibrato", "The panel at the left: depth, rate and an attack time for the vibrato of every note."),
    ])

    s += section("Arpeggiator and XY pad", None, [
        ("Arp/Retrig", "Turns the arpeggiator on; <b>Rate</b> sets its step. <b>Edit</b> shows Mode (up, "
         "down, up&amp;down, down&amp;up, random, chord: the chord mode retriggers what you hold), Velo "
         "Pattern (which steps are accented), Rate xN, Flam or Swing, and ST jump (transposes every "
         "second pass)."),
        ("Sync \u00b7 BPM", "Shows whether the host's transport is running. Double-click the BPM to set the "
         "synth's own tempo, used while the host gives none."),
        ("View \u00b7 X: \u00b7 Y:", "Shows the XY pad; the two buttons choose what each axis moves: Pitch, "
         "Width, \u00b6 Mix, Filter Q Reso, Peak Freq Shift, Warp Mix or FX Time."),
    ])

    s += section("Master strip", None, [
        ("Rate \u00b7 NF fm \u00b7 HS fm", "A slow sweep that moves the notch and the high shelf of the EQ."),
        ("EQ (FX1)", "Notch (frequency, on), high shelf (frequency, Q, on), high-pass and low-pass."),
        ("AMP (FX2)", "A speaker-cabinet stage: Mix, and Phase for a brighter, phase-shifted edge."),
        ("FX (FX3)", "Ping-pong delay with drifting modulation: Time, Feed, Mod, Shim (an octave-up "
         "shimmer), Mix; <b>T</b> locks the time to the tempo. A reverb follows the delay."),
        ("Master Gain \u00b7 lim", "Output level, \u221224 to +12 dB, and a limiter that boosts and "
         "catches the peaks. The lamp under it shows the output level in dB."),
    ])

    s += section("Presets, Quarrix and randomizers", None, [
        ("Preset bar", "Step through presets, open the browser (filter by type and author, edit names "
         "and notes in place), save, undo and redo, and compare your edits with the saved preset."),
        ("Quarrix", "The preset generator. TRAIN: rate the current sound Avoid, OK or Best and tag it. "
         "CREATE: blend tags, choose the randomness, and <b>Generate</b> a new sound (one undo step)."),
        ("oscillators \u00b7 filters \u00b7 envelope", "The randomizers (shown from Help and Options): where "
         "you click along the button sets how far the section's settings move."),
    ])

    s.append(Paragraph("Where your files are", heading))
    s.append(Paragraph(
        "Everything lives in <b>Tarvelo Data</b> in your configuration folder (on Linux "
        "<b>~/.config/Tarvelo Data</b>): this guide, the editor's settings (Brivane_SynthSettings.xml), and "
        "in <b>Brivane_Synth</b> the presets, the MIDI learn map (midiCCMap.svd) and Quarrix's training "
        "data (brain_data.qrx). The plug-in and the standalone application share them.", body))
    return s


def build():
    doc = BaseDocTemplate(OUTPUT, pagesize=A4, leftMargin=16 * mm, rightMargin=16 * mm, topMargin=14 * mm,
                          bottomMargin=16 * mm, title="Brivane Synth cheat sheet", author="Tarvelo",
                          subject="A short guide to the sections and controls of Brivane Synth",
                          keywords="BrivaneCheatSheetEdition %d" % EDITION, invariant=1)
    frame = Frame(doc.leftMargin, doc.bottomMargin, doc.width, doc.height, id="page")
    doc.addPageTemplates([PageTemplate(id="guide", frames=[frame], onPage=footer)])
    doc.build(story())


if __name__ == "__main__":
    build()
