#!/usr/bin/env python3
"""Writes the sounds of the RivArur quiz as short synthesised tones (16-bit mono WAV).

    make_rivarur_sounds.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys
import wave

RATE = 22050

# File name -> notes (frequency in Hz, seconds); 0 Hz is a rest.
SOUNDS = {
    "01_RivArur_Start.wav": [(523, 0.12), (659, 0.12), (784, 0.2)],
    "02_Runde_vorbei.wav": [(784, 0.15), (659, 0.15), (523, 0.15), (1047, 0.3)],
    "05_Zielscheibe_blinkt.wav": [(880, 0.08), (0, 0.05), (880, 0.08)],
    "07_Note_1.wav": [(784, 0.1), (1047, 0.1), (1319, 0.25)],
    "08_Note_2.wav": [(659, 0.1), (880, 0.22)],
    "09_Note_3.wav": [(587, 0.2)],
    "10_Note_4.wav": [(494, 0.2)],
    "11_Note_5.wav": [(392, 0.15), (349, 0.2)],
    "12_Note_6.wav": [(330, 0.15), (262, 0.3)],
    "13_Weiter.wav": [(698, 0.08), (880, 0.12)],
    "14_Fahne_platziert.wav": [(440, 0.05), (660, 0.1)],
    "16_Fragestellung.wav": [(587, 0.1), (740, 0.15)],
}


def samples(notes):
    for freq, seconds in notes:
        count = int(RATE * seconds)
        fade = max(1, int(RATE * 0.01))
        for i in range(count):
            envelope = min(1.0, i / fade, (count - i) / fade)
            value = math.sin(2 * math.pi * freq * i / RATE) if freq else 0.0
            yield int(12000 * envelope * value)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, notes in SOUNDS.items():
        path = os.path.join(folder, name)
        with wave.open(path + ".part", "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", s) for s in samples(notes)))
        os.replace(path + ".part", path)


if __name__ == "__main__":
    main()
