#!/usr/bin/python3
"""Makes the amp effect's stereo cabinet impulse response, resources/AmpCabinetIR.wav.

The response is our own: a minimum-phase click carrying the cabinet's tonal balance plus a
noise tail with the same balance, both under one exponential decay. The loop below
corrects the spectrum until the octave-band levels of the left channel sit on the targets, and
sets the tail's decay so that its energy has fallen by 60 dB at frame 8640 (0.2 s).

File layout, as the amp effect's loader expects it: RIFF/WAVE, PCM, 2 channels, 44100 Hz,
16 bits; the data chunk declares 16500 frames (66000 bytes) but the file stops 32 bytes short
of that, at 66012 bytes. The right channel is the left one delayed by exactly 348 frames.

Run with Debian's Python (python3-numpy): /usr/bin/python3 scripts/make-amp-impulse.py
"""

import pathlib
import struct
import sys

import numpy as np

RATE = 44100
DECLARED_FRAMES = 16500
FILE_BYTES = 66012
HEADER_BYTES = 44
STORED_FRAMES = (FILE_BYTES - HEADER_BYTES) // 4  # 16492
RIGHT_DELAY = 348
PEAK_FRAME = 3
DECAY_60DB_FRAME = 8640
FFT_SIZE = 1 << 16

# Octave-band energy relative to the strongest band (125 Hz).
BAND_CENTRES = np.array([62.5, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0])
BAND_TARGETS_DB = np.array([-6.0, 0.0, -8.0, -5.0, -9.0, -12.0, -16.0, -23.0, -37.0])

OUTPUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "AmpCabinetIR.wav"


def band_levels_db(x):
    """Energy per octave band (fc/sqrt2 .. fc*sqrt2), in dB relative to the 125 Hz band."""
    power = np.abs(np.fft.rfft(x, FFT_SIZE)) ** 2
    freqs = np.fft.rfftfreq(FFT_SIZE, 1.0 / RATE)
    energies = np.array([power[(freqs >= fc / np.sqrt(2)) & (freqs < fc * np.sqrt(2))].sum()
                         for fc in BAND_CENTRES])
    return 10.0 * np.log10(energies / energies[1])


def magnitude_from_band_db(band_db, n):
    """A smooth amplitude response over n/2+1 bins whose power density follows the band levels.

    A band's energy is its density times its width, and the widths double per octave, so the
    density at a centre is the band level less 3 dB per octave. Between centres it is
    interpolated on a log-frequency axis; below 44 Hz it falls at 24 dB per octave."""
    freqs = np.fft.rfftfreq(n, 1.0 / RATE)
    octaves = np.log2(np.maximum(freqs, 1.0) / 1000.0)
    centre_octaves = np.log2(BAND_CENTRES / 1000.0)
    density_db = band_db - 10.0 * np.log10(BAND_CENTRES / 1000.0)
    slope_high = (density_db[-1] - density_db[-2])
    density = np.interp(octaves, centre_octaves, density_db)
    density = np.where(octaves > centre_octaves[-1],
                       density_db[-1] + slope_high * (octaves - centre_octaves[-1]), density)
    low_corner = np.log2(44.0 / 1000.0)
    density = np.where(octaves < low_corner, density - 24.0 * (low_corner - octaves), density)
    magnitude = 10.0 ** (density / 20.0)
    magnitude[0] = 0.0
    return magnitude


def minimum_phase(magnitude, n):
    """The minimum-phase impulse response of an amplitude response (folded real cepstrum)."""
    cepstrum = np.fft.irfft(np.log(np.maximum(magnitude, 1e-9)), n)
    folded = np.zeros(n)
    folded[0] = cepstrum[0]
    folded[1:n // 2] = 2.0 * cepstrum[1:n // 2]
    folded[n // 2] = cepstrum[n // 2]
    return np.fft.irfft(np.exp(np.fft.rfft(folded)), n)


def decay_60db_frame(x):
    """First frame at which the energy still to come has fallen 60 dB below the total."""
    remaining = np.cumsum((x ** 2)[::-1])[::-1]
    below = remaining < remaining[0] * 1e-6
    return int(np.argmax(below)) if below.any() else len(x)


def build(band_db, tau, noise):
    n = FFT_SIZE
    magnitude = magnitude_from_band_db(band_db, n)

    click = minimum_phase(magnitude, n)[:STORED_FRAMES]
    shift = PEAK_FRAME - int(np.argmax(np.abs(click[:64])))
    click = np.roll(click, shift)
    if shift > 0:
        click[:shift] = 0.0
    click /= np.abs(click[PEAK_FRAME])

    shaped = np.fft.irfft(np.fft.rfft(noise) * magnitude, n)[:STORED_FRAMES]
    tail = shaped * (0.35 / np.max(np.abs(shaped[:2048])))
    t = np.arange(STORED_FRAMES)
    fade_in = np.minimum(1.0, (t + 1.0) / (PEAK_FRAME + 1.0))
    envelope = np.exp(-np.maximum(t - PEAK_FRAME, 0) / tau)
    return (click * np.sign(click[PEAK_FRAME]) + tail * fade_in) * envelope


def main():
    rng = np.random.default_rng(20261221)
    noise = rng.standard_normal(FFT_SIZE)

    band_db = BAND_TARGETS_DB.copy()
    tau = 1300.0
    for _ in range(40):
        left = build(band_db, tau, noise)
        error = BAND_TARGETS_DB - band_levels_db(left)
        band_db += 0.8 * error
        tau = float(np.clip(tau * (DECAY_60DB_FRAME / max(decay_60db_frame(left), 1)) ** 0.8, 50.0, 8000.0))
    left = build(band_db, tau, noise)

    scale = 32767.0 / np.max(np.abs(left))
    left_pcm = np.clip(np.round(left * scale), -32768, 32767).astype(np.int16)
    right_pcm = np.zeros_like(left_pcm)
    right_pcm[RIGHT_DELAY:] = left_pcm[:-RIGHT_DELAY]

    levels = band_levels_db(left_pcm.astype(np.float64))
    peak = int(np.argmax(np.abs(left_pcm.astype(np.int32))))
    decay = decay_60db_frame(left_pcm.astype(np.float64))
    if peak != PEAK_FRAME or left_pcm[PEAK_FRAME] != 32767:
        sys.exit(f"peak at frame {peak} ({left_pcm[peak]}), wanted 32767 at {PEAK_FRAME}")
    if np.max(np.abs(levels - BAND_TARGETS_DB)) > 0.5:
        sys.exit(f"band levels {np.round(levels, 2)} miss {BAND_TARGETS_DB}")

    frames = np.empty(2 * STORED_FRAMES, dtype="<i2")
    frames[0::2] = left_pcm
    frames[1::2] = right_pcm
    declared_bytes = DECLARED_FRAMES * 4
    header = b"RIFF" + struct.pack("<I", 36 + declared_bytes) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, RATE, RATE * 4, 4, 16)
    header += b"data" + struct.pack("<I", declared_bytes)
    data = header + frames.tobytes()
    assert len(data) == FILE_BYTES

    OUTPUT.write_bytes(data)
    print(f"wrote {OUTPUT} ({len(data)} bytes)")
    print("octave bands (dB re 125 Hz):", " ".join(f"{fc:g}:{lv:+.1f}" for fc, lv in zip(BAND_CENTRES, levels)))
    print(f"peak at frame {peak}; energy down 60 dB at frame {decay}")


if __name__ == "__main__":
    main()
