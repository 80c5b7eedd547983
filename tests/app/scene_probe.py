#!/usr/bin/env python3
"""Sorts the pixels of a gameplay screenshot into what they show and prints, per screen band, how
many are sky (the backdrop: sky, horizon and scenery, in any map's colours), road (dark),
character (the cat's orange) and tile (bright, saturated, not orange), plus the number of distinct
colours. Bands: top (0-30 % of the height), middle (30-70 %), bottom (70-100 %)."""
import colorsys
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_probe import read_png  # noqa: E402


def kind(r, g, b):
    h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
    if v < 0.22:
        return "road"
    if 0.03 <= h <= 0.12 and s > 0.5 and v > 0.55:
        return "character"
    if s > 0.25 and v > 0.6:
        return "tile"
    return "sky"


def main():
    width, height, channels, rows = read_png(sys.argv[1])
    print(f"size {width} {height}")
    bands = {"top": (0, 0.3), "middle": (0.3, 0.7), "bottom": (0.7, 1.0)}
    colours = set()
    for name, (lo, hi) in bands.items():
        counts = {"sky": 0, "road": 0, "character": 0, "tile": 0}
        for y in range(int(lo * height), int(hi * height), 2):
            row = rows[y]
            for x in range(0, width, 2):
                px = row[x * channels:x * channels + 3]
                colours.add(bytes(px))
                counts[kind(*px)] += 1
        print(name, " ".join(f"{k} {v}" for k, v in counts.items()))
    print(f"colours {len(colours)}")


if __name__ == "__main__":
    main()
