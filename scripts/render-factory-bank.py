#!/usr/bin/python3
"""Plays every sound of the factory bank through the whole processor and draws what came out.

    build/factory-bank/<Type - Name>.wav    each sound played as its type is played (a phrase of a
                                            few seconds: a bass line, a lead melody, a note and a
                                            chord, a held chord for the arpeggios), 48 kHz stereo
    build/factory-bank/measurements.tsv     peak, level, DC, spectral centroid ... per sound
    build/factory-bank/contact-sheet.png    one spectrogram per sound (log frequency, 30 Hz to
                                            20 kHz; -90 to 0 dB) over its level curve

Builds the bank's tool (build/brivane_factory_bank) when needed, renders the presets in
resources/factory/ (or the folder given as first argument), and draws with numpy and PIL
(python3-numpy, python3-pil; scripts/setup.sh). Run with /usr/bin/python3 from the repository:

    /usr/bin/python3 scripts/render-factory-bank.py [preset folder] [output folder]

Nothing is written outside the output folder: the tool plays each sound in a home folder of its
own under the temporary folder.
"""

import os
import struct
import subprocess
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
BUILD = os.path.join(ROOT, "build")
TOOL = os.path.join(BUILD, "brivane_factory_bank")
FONT = os.path.join(ROOT, "resources", "BrivanePanel.ttf")

TILE_W, SPEC_H, LEVEL_H, LABEL_H, COLUMNS = 420, 150, 36, 34, 4
LOW_HZ, HIGH_HZ, FLOOR_DB = 30.0, 20000.0, -90.0
TYPE_ORDER = ["Pad", "Keys", "Bass", "Lead", "Pluck", "Bell", "Brass", "Strings", "Organ", "Arp", "FX", "Drone"]


def build_tool():
    if not os.path.isdir(BUILD):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], check=True)
    subprocess.run(["cmake", "--build", BUILD, "-j4", "--target", "brivane_factory_bank"], check=True)


def read_wav(path):
    """The samples of a 32-bit float WAV as an array of (frames, channels), and its rate."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(path + " is no WAV file")
    pos, channels, rate, samples = 12, 0, 0, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            _, channels, rate = struct.unpack("<HHI", body[:8])
        elif chunk == b"data":
            samples = np.frombuffer(body, dtype="<f4")
        pos += 8 + size + (size & 1)
    return samples.reshape(-1, channels), rate


def spectrogram(mono, rate, rows, columns):
    """dB levels on a log-frequency grid of rows x columns (low frequencies at the bottom)."""
    size, hop = 4096, 256
    padded = np.concatenate([np.zeros(size // 2), mono, np.zeros(size)])
    window = np.hanning(size)
    frames = max(1, (len(padded) - size) // hop)
    spectra = np.empty((frames, size // 2 + 1))
    for i in range(frames):
        spectra[i] = np.abs(np.fft.rfft(padded[i * hop:i * hop + size] * window)) / (window.sum() / 2)
    freqs = np.fft.rfftfreq(size, 1.0 / rate)
    edges = np.geomspace(LOW_HZ, HIGH_HZ, rows + 1)
    grid = np.empty((rows, frames))
    for r in range(rows):
        band = (freqs >= edges[r]) & (freqs < edges[r + 1])
        if not band.any():
            band = np.abs(freqs - np.sqrt(edges[r] * edges[r + 1])).argmin()
            grid[r] = spectra[:, band]
        else:
            grid[r] = spectra[:, band].max(axis=1)
    db = 20 * np.log10(np.maximum(grid, 1e-9))
    # resample the time axis to the tile's width
    x = np.linspace(0, frames - 1, columns)
    db = np.array([np.interp(x, np.arange(frames), row) for row in db])
    return db[::-1]


def colours(db):
    """A dark-to-bright map: black, violet, red, orange, pale yellow."""
    anchors = np.array([[0, 0, 4], [40, 11, 84], [120, 28, 109], [200, 60, 60], [245, 140, 30], [252, 250, 180]],
                       dtype=float)
    t = np.clip((db - FLOOR_DB) / -FLOOR_DB, 0, 1) * (len(anchors) - 1)
    i = np.minimum(t.astype(int), len(anchors) - 2)
    f = (t - i)[..., None]
    return (anchors[i] * (1 - f) + anchors[i + 1] * f).astype(np.uint8)


def level_strip(mono, rate, width):
    """The level in 10 ms steps, drawn as a filled curve over -60..0 dB."""
    step = int(rate * 0.01)
    n = len(mono) // step
    rms = np.sqrt(np.mean(mono[:n * step].reshape(n, step) ** 2, axis=1))
    db = 20 * np.log10(np.maximum(rms, 1e-6))
    x = np.linspace(0, n - 1, width)
    curve = np.clip((np.interp(x, np.arange(n), db) + 60) / 60, 0, 1)
    img = np.zeros((LEVEL_H, width, 3), np.uint8)
    img[:] = (18, 20, 26)
    for c in range(width):
        h = int(curve[c] * (LEVEL_H - 2))
        img[LEVEL_H - 1 - h:LEVEL_H - 1, c] = (90, 200, 160)
    img[LEVEL_H - 1 - int(LEVEL_H * 42 / 60), :] = (60, 60, 70)   # -18 dB line
    return img


def main():
    presets = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "resources", "factory")
    out = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(BUILD, "factory-bank")
    build_tool()
    os.makedirs(out, exist_ok=True)
    subprocess.run([TOOL, "render", presets, out], check=True)

    measured = {}
    with open(os.path.join(out, "measurements.tsv")) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            measured[fields[0]] = {k: v for k, v in (x.split(" ", 1) for x in fields[2:])}

    def order(name):
        kind = name.split(" - ", 1)[0]
        return (TYPE_ORDER.index(kind) if kind in TYPE_ORDER else len(TYPE_ORDER), name)

    names = sorted(measured, key=order)
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    tile_h = LABEL_H + SPEC_H + LEVEL_H + 8
    sheet = Image.new("RGB", (COLUMNS * TILE_W + (COLUMNS + 1) * 8, rows * tile_h + 8 + 30), (10, 11, 14))
    draw = ImageDraw.Draw(sheet)
    title = ImageFont.truetype(FONT, 18)
    label = ImageFont.truetype(FONT, 14)
    small = ImageFont.truetype(FONT, 11)
    draw.text((10, 6), "Brivane Synth factory bank: %d sounds (spectrogram 30 Hz - 20 kHz, level -60..0 dB)"
              % len(names), font=title, fill=(230, 230, 230))
    for k, name in enumerate(names):
        samples, rate = read_wav(os.path.join(out, name + ".wav"))
        mono = samples.mean(axis=1)
        x0 = 8 + (k % COLUMNS) * (TILE_W + 8)
        y0 = 38 + (k // COLUMNS) * tile_h
        m = measured[name]
        draw.text((x0 + 2, y0 + 1), name, font=label, fill=(240, 240, 240))
        draw.text((x0 + 2, y0 + 18), "peak %s   rms %s   centroid %s   %.1f s"
                  % (m["peak"], m["rms"], m["centroid"], len(mono) / rate), font=small, fill=(160, 170, 180))
        sheet.paste(Image.fromarray(colours(spectrogram(mono, rate, SPEC_H, TILE_W))), (x0, y0 + LABEL_H))
        sheet.paste(Image.fromarray(level_strip(mono, rate, TILE_W)), (x0, y0 + LABEL_H + SPEC_H))
    path = os.path.join(out, "contact-sheet.png")
    sheet.save(path)
    print("contact sheet:", path)


if __name__ == "__main__":
    main()
