#!/usr/bin/env python3
"""Generates the game's small sounds into content/Sounds (mono, 22050 Hz, 16-bit WAV).

Standard library only. Run from anywhere: python3 scripts/make_sounds.py
"""
import math
import os
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sounds")


def tone(freq, seconds, volume=0.5, shape="sine", decay=0.0, slide=0.0):
    """One note: frequency in Hz (sliding by `slide` Hz over the note), an exponential decay."""
    n = int(RATE * seconds)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq + slide * (i / max(n - 1, 1))
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            s = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "triangle":
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:
            s = math.sin(phase)
        env = math.exp(-decay * t) if decay else 1.0
        # short fade in and out so notes do not click
        edge = min(1.0, i / 64, (n - i) / 64)
        out.append(s * volume * env * edge)
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    print(path, len(samples) / RATE, "s")


def main():
    write("Click", tone(1200, 0.05, 0.5, "triangle", decay=60))
    write("PickUp", tone(660, 0.08, 0.4, "triangle", decay=20) + tone(990, 0.12, 0.4, "triangle", decay=18))
    write("WrongPickUp", tone(220, 0.25, 0.35, "square", decay=8, slide=-90))
    win = []
    for f in (523.25, 659.25, 783.99):
        win += tone(f, 0.12, 0.35, "triangle", decay=6)
    write("Win", win + tone(1046.5, 0.4, 0.35, "triangle", decay=5))
    lose = []
    for f in (392.0, 349.23, 311.13):
        lose += tone(f, 0.18, 0.3, "square", decay=5)
    write("Lose", lose + tone(261.63, 0.45, 0.3, "square", decay=4))
    coins = []
    for k in range(4):
        coins += tone(1568 + 200 * k, 0.06, 0.3, "sine", decay=30) + silence(0.02)
    write("Coins", coins)

    # A 3-second loop: eight beats of a bass line under a simple melody, ending where it starts.
    beat = 3.0 / 8
    bass_notes = [130.81, 130.81, 174.61, 174.61, 196.0, 196.0, 130.81, 130.81]
    melody_notes = [523.25, 659.25, 698.46, 659.25, 783.99, 698.46, 659.25, 587.33]
    bass, melody = [], []
    for b, m in zip(bass_notes, melody_notes):
        bass += tone(b, beat, 0.25, "triangle", decay=2)
        melody += tone(m, beat, 0.15, "sine", decay=4)
    write("MusicLoop", mix(bass, melody))


if __name__ == "__main__":
    main()
