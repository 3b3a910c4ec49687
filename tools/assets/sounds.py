"""The sound effects: short, soft tones synthesised here and encoded to AAC in
.m4a files by Debian's ffmpeg.

Every sample is computed from plain arithmetic (the noise from a fixed linear
congruential generator), and ffmpeg runs with its bit-exact flags, no metadata
and a fixed bit rate, so two runs on the same package versions write the same
bytes.
"""

import array
import math
import os
import subprocess

RATE = 44100
PEAK = 0.45  # soft: well below full scale, so the effects never startle
FFMPEG = "/usr/bin/ffmpeg"


def note(name):
    """The frequency of a note such as "C5" or "F#4" (equal temperament, A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[name[0]]
    if name[1] == "#":
        steps += 1
    octave = int(name[-1])
    return 440.0 * 2.0 ** ((steps + 12 * (octave - 4)) / 12.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def tone(seconds, start_hz, end_hz=None, decay=8.0, attack=0.005, overtone=0.25, vibrato=0.0):
    """A sine whose pitch glides exponentially from start_hz to end_hz, with a
    short linear attack, an exponential decay and a quiet octave overtone that
    keeps it round rather than thin."""
    end_hz = start_hz if end_hz is None else end_hz
    count = int(round(seconds * RATE))
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        hz = start_hz * (end_hz / start_hz) ** (t / seconds)
        if vibrato:
            hz *= 1.0 + vibrato * math.sin(2.0 * math.pi * 7.0 * t)
        phase += 2.0 * math.pi * hz / RATE
        envelope = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(envelope * (math.sin(phase) + overtone * math.sin(2.0 * phase)))
    return out


def noise_burst(seconds, decay, smoothing, seed):
    """Soft noise: a fixed pseudo-random sequence smoothed by a one-pole low-pass
    filter (smoothing near 1 keeps only the low rumble), under a decaying envelope."""
    count = int(round(seconds * RATE))
    state = seed
    level = 0.0
    out = []
    for i in range(count):
        state = (1103515245 * state + 12345) & 0x7FFFFFFF
        white = state / float(0x3FFFFFFF) - 1.0
        level = smoothing * level + (1.0 - smoothing) * white
        t = i / RATE
        out.append(level * min(1.0, t / 0.003) * math.exp(-decay * t))
    return out


def mix(*parts):
    """Adds (offset seconds, samples) parts into one sound as long as the longest."""
    length = max(int(round(offset * RATE)) + len(samples) for offset, samples in parts)
    out = [0.0] * length
    for offset, samples in parts:
        start = int(round(offset * RATE))
        for i, value in enumerate(samples):
            out[start + i] += value
    return out


def fade_out(samples, seconds=0.01):
    """Ends every effect at zero so it never clicks when it stops."""
    count = min(len(samples), int(round(seconds * RATE)))
    for i in range(count):
        samples[len(samples) - count + i] *= (count - 1 - i) / float(count)
    return samples


def put():
    # A short wooden "pop" that drops in pitch, like a block set on a table.
    return tone(0.12, 700.0, 380.0, decay=35.0, attack=0.002, overtone=0.35)


def cancel():
    # Two gentle notes going down: something taken back.
    return mix((0.0, tone(0.12, note("E5"), decay=18.0)), (0.1, tone(0.18, note("C5"), decay=16.0)))


def broken():
    # A low crumble: a falling tone over a muffled burst of noise.
    return mix((0.0, tone(0.32, 420.0, 110.0, decay=9.0, overtone=0.4)),
               (0.0, [3.0 * v for v in noise_burst(0.3, 14.0, 0.9, 20261216)]))


def connected():
    # Two notes going up, a fifth apart: something joined.
    return mix((0.0, tone(0.12, note("C5"), decay=14.0)), (0.09, tone(0.22, note("G5"), decay=12.0)))


def clone():
    # The same bubbly blip twice, the copy a little higher.
    return mix((0.0, tone(0.1, 500.0, 800.0, decay=22.0)), (0.11, tone(0.12, 600.0, 960.0, decay=20.0)))


def star():
    # A rising sparkle: a major arpeggio of bell-like notes that ring out.
    notes = ("C6", "E6", "G6", "C7")
    return mix(*[(0.07 * k, tone(0.6 - 0.07 * k, note(name), decay=7.0, overtone=0.15, vibrato=0.004))
                 for k, name in enumerate(notes)])


def execute():
    # An upward sweep: off it goes.
    return tone(0.28, 260.0, 1040.0, decay=5.0, attack=0.02, overtone=0.3)


EFFECTS = (
    ("put", put),
    ("cancel", cancel),
    ("broken", broken),
    ("connected", connected),
    ("clone", clone),
    ("star", star),
    ("execute", execute),
)


def pcm16(samples):
    """Scales the sound to the common peak and packs it as little-endian 16-bit PCM."""
    samples = fade_out(list(samples))
    loudest = max(abs(v) for v in samples)
    gain = PEAK / loudest
    data = array.array("h", (int(round(32767.0 * gain * v)) for v in samples))
    if data.itemsize != 2:
        raise RuntimeError("16-bit array items expected")
    if array.array("h", [1]).tobytes() != b"\x01\x00":
        data.byteswap()
    return data.tobytes()


def encode_m4a(pcm, path):
    """Encodes mono 16-bit PCM to AAC in an .m4a. The bit-exact flags keep the
    encoder's name and the muxer's dates out of the file, and -map_metadata -1
    drops everything else that could vary."""
    command = [FFMPEG, "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
               "-f", "s16le", "-ar", str(RATE), "-ac", "1", "-i", "pipe:0",
               "-threads", "1", "-c:a", "aac", "-b:a", "96k", "-ar", str(RATE), "-ac", "1",
               "-fflags", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1",
               "-movflags", "+faststart", "-f", "mp4", path]
    subprocess.run(command, input=pcm, check=True)


def write_sounds(out):
    folder = os.path.join(out, "se")
    os.makedirs(folder, exist_ok=True)
    for name, make in EFFECTS:
        encode_m4a(pcm16(make()), os.path.join(folder, name + ".m4a"))
