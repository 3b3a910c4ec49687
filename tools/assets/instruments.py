"""The synthesizer's samples: the instrument recordings under "instruments/"
(WAV files written by our own small STK program, instruments.cpp) with
"instruments/version.txt", and the drums under "drums/" (AAC in .m4a, made
here from plain arithmetic like the sound effects and encoded the same way).

The instrument program is compiled from source on every run and uses only
arithmetic and STK's sine table; version.txt is the hash of its source, so
the application throws away its rendered notes whenever the samples change.
"""

import hashlib
import os
import subprocess
import tempfile

from sounds import encode_m4a, mix, noise_burst, pcm16, tone

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "instruments.cpp")
COMPILER = "/usr/bin/g++"


def write_instruments(out):
    with tempfile.TemporaryDirectory() as scratch:
        program = os.path.join(scratch, "instruments")
        subprocess.run([COMPILER, "-std=c++20", "-O1", "-o", program, SOURCE, "-lstk"], check=True)
        subprocess.run([program, out], check=True)
    with open(SOURCE, "rb") as source:
        digest = hashlib.sha256(source.read()).hexdigest()
    with open(os.path.join(out, "instruments", "version.txt"), "w", encoding="ascii", newline="\n") as version:
        version.write(digest + "\n")


def noise(seconds, decay, smoothing, seed, gain=1.0):
    return [gain * v for v in noise_burst(seconds, decay, smoothing, seed)]


def rattle(count, spacing, seconds, decay, smoothing, seed, fall=0.0):
    """Short bursts one after another, each a little softer: scrapes and rattles."""
    return mix(*[(k * spacing, noise(seconds, decay, smoothing, seed + k, (1.0 - fall) ** k)) for k in range(count)])


DRUMS = (
    ("01-snare", lambda: mix((0, tone(0.25, 190.0, 160.0, decay=20.0)), (0, noise(0.25, 16.0, 0.3, 101, 3.0)))),
    ("02-bass-drum", lambda: tone(0.45, 120.0, 45.0, decay=9.0, attack=0.002, overtone=0.1)),
    ("03-side-stick", lambda: mix((0, tone(0.08, 1300.0, 900.0, decay=60.0, attack=0.001)),
                                  (0, noise(0.05, 80.0, 0.2, 103, 2.0)))),
    ("04-crash-cymbal", lambda: noise(1.6, 2.5, 0.05, 104)),
    ("05-open-hi-hat", lambda: noise(0.5, 7.0, 0.02, 105)),
    ("06-closed-hi-hat", lambda: noise(0.1, 45.0, 0.02, 106)),
    ("07-tambourine", lambda: mix((0, rattle(4, 0.018, 0.2, 18.0, 0.02, 107, 0.25)),
                                  (0, tone(0.3, 5200.0, decay=14.0, overtone=0.0)))),
    ("08-hand-clap", lambda: rattle(3, 0.012, 0.15, 30.0, 0.4, 108, 0.2)),
    ("09-claves", lambda: tone(0.2, 2500.0, decay=28.0, attack=0.001, overtone=0.05)),
    ("10-wood-block", lambda: tone(0.18, 1050.0, 980.0, decay=35.0, attack=0.001, overtone=0.3)),
    ("11-cowbell", lambda: mix((0, tone(0.5, 560.0, decay=9.0, overtone=0.1)),
                               (0, tone(0.5, 845.0, decay=10.0, overtone=0.1)))),
    ("12-triangle", lambda: tone(1.4, 4200.0, decay=2.8, attack=0.001, overtone=0.3)),
    ("13-bongo", lambda: tone(0.3, 420.0, 360.0, decay=16.0, attack=0.001, overtone=0.2)),
    ("14-conga", lambda: tone(0.45, 230.0, 205.0, decay=9.0, attack=0.001, overtone=0.25)),
    ("15-cabasa", lambda: noise(0.18, 22.0, 0.05, 115)),
    ("16-guiro", lambda: rattle(9, 0.028, 0.03, 60.0, 0.3, 116)),
    ("17-vibraslap", lambda: mix((0, rattle(24, 0.035, 0.04, 50.0, 0.1, 117, 0.1)),
                                 (0, tone(0.9, 2100.0, decay=4.0, overtone=0.0)))),
    ("18-cuica", lambda: tone(0.4, 480.0, 900.0, decay=4.0, attack=0.02, overtone=0.3, vibrato=0.01)),
    ("19-taiko-don", lambda: mix((0, tone(0.9, 95.0, 72.0, decay=4.5, attack=0.002, overtone=0.3)),
                                 (0, noise(0.2, 25.0, 0.9, 119, 2.0)))),
    ("20-taiko-ka", lambda: mix((0, tone(0.1, 1600.0, 1400.0, decay=45.0, attack=0.001)),
                                (0, noise(0.06, 70.0, 0.3, 120, 2.0)))),
)


def write_drums(out):
    folder = os.path.join(out, "drums")
    os.makedirs(folder, exist_ok=True)
    for name, make in DRUMS:
        encode_m4a(pcm16(make()), os.path.join(folder, name + ".m4a"))
