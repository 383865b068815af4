#!/usr/bin/python3
"""Draws the knob face that the base look-and-feel stretches under every large rotary knob.

A 480 x 480 RGBA picture: a dark machined disc with a knurled rim, fine concentric turning
marks, a soft light from the upper left and a transparent surround. Deterministic (no
randomness), written as PNG with zlib alone.

Needs Debian's python3-numpy; run with /usr/bin/python3:  /usr/bin/python3 scripts/make-knob.py
"""

import os
import struct
import zlib

import numpy as np

SIZE = 480
SUPERSAMPLE = 3
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "knob.png")


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def render():
    n = SIZE * SUPERSAMPLE
    coords = (np.arange(n) + 0.5) / n * 2.0 - 1.0          # -1..1 across the picture
    x, y = np.meshgrid(coords, coords)
    radius = np.hypot(x, y)
    angle = np.arctan2(y, x)

    rim_inner, face_edge = 0.80, 0.995
    light = -(x * 0.6 + y * 0.8) / np.maximum(radius, 1e-6)   # 1 facing the upper left

    # Face: brushed by concentric turning marks, lit by a broad gradient.
    turning = 0.5 + 0.5 * np.sin(radius * 260.0) * np.sin(radius * 37.0 + 1.3)
    face = 0.20 + 0.10 * (-(x * 0.6 + y * 0.8)) + 0.035 * turning
    face += 0.10 * np.exp(-((x + 0.35) ** 2 + (y + 0.42) ** 2) / 0.08)   # soft highlight

    # Rim: 60 knurls whose flanks catch the light, a bevel towards the face.
    knurl = np.cos(angle * 60.0)
    rim = 0.17 + 0.09 * knurl * (0.6 + 0.4 * light) + 0.06 * light
    bevel = smoothstep(rim_inner - 0.02, rim_inner + 0.015, radius)
    value = face * (1.0 - bevel) + rim * bevel
    groove = np.exp(-((radius - rim_inner) / 0.012) ** 2)      # dark cut between rim and face
    value -= 0.09 * groove
    value *= 1.0 - 0.35 * smoothstep(0.90, face_edge, radius)  # rim rolls off into shadow

    value = np.clip(value, 0.0, 1.0)
    alpha = 1.0 - smoothstep(face_edge - 2.0 / SIZE, face_edge, radius)

    tint = np.array([0.93, 0.97, 1.08])                        # cool steel
    rgb = np.clip(value[..., None] * tint * 255.0, 0.0, 255.0)

    def downsample(a):
        return a.reshape(SIZE, SUPERSAMPLE, SIZE, SUPERSAMPLE, *a.shape[2:]).mean(axis=(1, 3))

    alpha_small = downsample(alpha)
    # Average colour weighted by coverage, so the edge does not darken into the transparent surround.
    rgb_small = downsample(rgb * alpha[..., None]) / np.maximum(alpha_small[..., None], 1e-6)
    rgba = np.dstack([rgb_small, alpha_small * 255.0])
    return np.round(np.clip(rgba, 0.0, 255.0)).astype(np.uint8)


def write_png(path, rgba):
    height, width, _ = rgba.shape
    raw = b"".join(b"\x00" + rgba[row].tobytes() for row in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    write_png(OUTPUT, render())
