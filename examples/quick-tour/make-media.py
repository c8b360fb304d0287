#!/usr/bin/env python3
"""Makes the sounds and pictures of the Quick Tour deck.

Run it in this folder (or from anywhere: it writes next to itself):

    python3 make-media.py

It writes
  FANFARE.WAV        the fanfare played with the introduction and on the last
                     card: four rising brass-like notes, about 1.5 s
  CHIME.WAV          the sound of the sound card: three bell notes
  HILLS.PNG          the picture of the picture card: a sun over green hills
  Quick TourQ13.JPG  the pasted picture of card 13: a star

The sounds need only Python's standard library (8-bit mono, 22050 Hz, so
that each stays small). The pictures are drawn with ImageMagick's `convert`.
The output is the same on every run, so the files can be kept in the
repository and made again after a change here.
"""

import math
import os
import subprocess
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050


def write_wav(name, samples):
    """Writes `samples` as an 8-bit mono WAV file, its loudest sample at 70 % of full scale (loud enough, and no startle)."""
    peak = max(abs(s) for s in samples) or 1.0
    frames = bytearray()
    for s in samples:
        s = 0.7 * s / peak
        frames.append(int(round(128 + 127 * s)))
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)  # unsigned 8-bit
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def brass(freq, seconds, loudness):
    """A note with a brass-like set of harmonics, a quick attack and a soft end."""
    harmonics = [1.0, 0.65, 0.45, 0.30, 0.18, 0.10]
    total = sum(harmonics)
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.025)
        release = min(1.0, (seconds - t) / 0.06)
        # A slight swell, as a player would give a held note.
        swell = 0.85 + 0.15 * min(1.0, t / 0.3)
        v = sum(h * math.sin(2 * math.pi * freq * (k + 1) * t) for k, h in enumerate(harmonics)) / total
        out.append(loudness * attack * release * swell * v)
    return out


def bell(freq, seconds, loudness):
    """A struck bell: a few inharmonic partials dying away."""
    partials = [(1.0, 1.0, 2.5), (2.76, 0.45, 4.5), (5.40, 0.25, 7.0), (0.5, 0.20, 2.0)]
    total = sum(p[1] for p in partials)
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        release = min(1.0, (seconds - t) / 0.03)
        v = sum(a * math.exp(-d * t) * math.sin(2 * math.pi * freq * r * t) for r, a, d in partials) / total
        out.append(loudness * attack * release * v)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def make_fanfare():
    # G4, C5, E5 short, then a held G5: "ta-ta-ta-taaa".
    notes = [(392.00, 0.16), (523.25, 0.16), (659.25, 0.16), (783.99, 0.95)]
    samples = []
    for freq, length in notes:
        samples += brass(freq, length, 0.8)
        samples += silence(0.025)
    write_wav("FANFARE.WAV", samples)


def make_chime():
    # Three falling bell notes: E6, C6, G5.
    samples = []
    for freq in (1318.51, 1046.50, 783.99):
        samples += bell(freq, 0.38, 0.85)
    samples += silence(0.05)
    write_wav("CHIME.WAV", samples)


def convert(args, name):
    """Runs ImageMagick's convert; the picture carries no dates or comments."""
    out = os.path.join(HERE, name)
    subprocess.run(["convert"] + args + ["-strip", "-define", "png:exclude-chunks=date,time", out], check=True)


def make_hills():
    convert([
        "-size", "320x200", "gradient:#4f97e0-#dcefff",
        # the sun, with a few rays
        "-stroke", "#f5b400", "-strokewidth", "4",
        "-draw", "line 240,10 240,22", "-draw", "line 240,98 240,110",
        "-draw", "line 190,60 202,60", "-draw", "line 278,60 290,60",
        "-draw", "line 205,25 213,33", "-draw", "line 267,87 275,95",
        "-draw", "line 275,25 267,33", "-draw", "line 213,87 205,95",
        "-fill", "#ffd83a", "-strokewidth", "2", "-draw", "circle 240,60 240,88",
        # two hills, the nearer one darker
        "-stroke", "none",
        "-fill", "#6cc25a", "-draw", "ellipse 90,215 170,95 0,360",
        "-fill", "#3f9a3c", "-draw", "ellipse 265,225 150,80 0,360",
        "-alpha", "off", "-depth", "8",
    ], "HILLS.PNG")


def make_star():
    # A five-pointed star, centred a little above the middle.
    cx, cy, outer, inner = 160, 105, 80, 32
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / 5
        points.append("%d,%d" % (round(cx + r * math.cos(a)), round(cy + r * math.sin(a))))
    convert([
        "-size", "320x240", "xc:#2b4c9b",
        "-fill", "#ffd83a", "-stroke", "#f5a400", "-strokewidth", "3",
        "-draw", "polygon " + " ".join(points),
        "-stroke", "none", "-fill", "white", "-font", "DejaVu-Sans", "-pointsize", "20",
        "-gravity", "south", "-annotate", "+0+14", "A pasted picture",
        "-quality", "85",
    ], "Quick TourQ13.JPG")


def main():
    make_fanfare()
    make_chime()
    try:
        make_hills()
        make_star()
    except FileNotFoundError:
        sys.exit("make-media.py: ImageMagick's convert is needed for the pictures")


if __name__ == "__main__":
    main()
