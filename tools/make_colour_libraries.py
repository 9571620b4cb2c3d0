#!/usr/bin/env python3
"""Writes the four colour library files of the data folder's "color" folder.

The colours are our own: systematic grids in CIE L*C*h (D65) converted to sRGB, with codes that say
where a colour sits in its grid. Colours outside the sRGB gamut are left out, so a page may hold fewer
than seven colours.

  Standard.lmc  LM Standard: pages 21, 22 neutrals; then one page per hue (24, every 15 degrees) and
                chroma (15, 30, 45, 60) with seven lightness steps (L* 25 to 85). Code "PPPS": page
                index from 1 (page - 20) and step 1 to 7.
  Textile.lmc   LM Textile: pages from 1001; one page per hue (36, every 10 degrees) and chroma (10, 25,
                40, 55) with the lightness groups 12 to 18 (L* = (group - 10) x 10). Code "GG-HHCC":
                lightness group, hue index, chroma. Neutral pages first ("GG-0000").
  Thousand.ptc  PT 1000 library: page 1 holds seven named neutrals; then one page per hue (30, every 12
                degrees) and chroma (20, 35, 50, 70, 90) with lightness steps (L* 30 to 90). Code "HHCS":
                hue index, chroma index, step.
  Textile.ptc   PT textile library: pages from 1; one page per hue (48, every 7.5 degrees) and chroma
                (20, 40, 60) with the lightness groups 12 to 18 (L* 25 to 85). Code "GG-HHCC".

Usage: tools/make_colour_libraries.py [OUTPUT_FOLDER]   (default: data/color beside this folder)
"""

import math
import os
import struct
import sys

WHITE = (0.95047, 1.0, 1.08883)


def lab_to_srgb(l_star, a_star, b_star):
    """CIE L*a*b* (D65) to sRGB channels 0..1, or None outside the gamut."""
    fy = (l_star + 16.0) / 116.0
    fx = fy + a_star / 500.0
    fz = fy - b_star / 200.0

    def finv(t):
        t3 = t * t * t
        return t3 if t3 > 216.0 / 24389.0 else (116.0 * t - 16.0) / (24389.0 / 27.0)

    x = WHITE[0] * finv(fx)
    y = WHITE[1] * finv(fy)
    z = WHITE[2] * finv(fz)
    linear = (
        3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
        -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
        0.0556434 * x - 0.2040259 * y + 1.0572252 * z,
    )
    out = []
    for c in linear:
        if c < -0.001 or c > 1.001:
            return None
        c = min(max(c, 0.0), 1.0)
        out.append(12.92 * c if c <= 0.0031308 else 1.055 * c ** (1.0 / 2.4) - 0.055)
    return tuple(out)


def lch_to_rgb(l_star, chroma, hue_degrees):
    h = math.radians(hue_degrees)
    rgb = lab_to_srgb(l_star, chroma * math.cos(h), chroma * math.sin(h))
    if rgb is None:
        return None
    return tuple(int(c * 255.0 + 0.5) for c in rgb)


def grey(l_star):
    return lch_to_rgb(l_star, 0.0, 0.0)


def header(version, blocks):
    return b"CL" + struct.pack("<HH", version, len(blocks))


def write_code_library(path, version, blocks):
    """blocks: [(page, [(number, code, name_or_None, (r, g, b))])] in the 8-byte entry layout."""
    data = bytearray(header(version, blocks))
    for page, entries in blocks:
        data += struct.pack("<HH", page, len(entries))
        for number, code, name, (r, g, b) in entries:
            if name is not None:
                raw = name.encode("ascii")
                code = 0x8000 + len(raw)
            data += struct.pack("<BBHBBBB", number, 0, code, 0, r, g, b)
            if name is not None:
                data += raw
    with open(path, "wb") as f:
        f.write(data)


def write_group_library(path, version, blocks):
    """blocks: [(page, [(number, group, serial, (r, g, b))])] in the 10-byte entry layout."""
    data = bytearray(header(version, blocks))
    for page, entries in blocks:
        data += struct.pack("<HH", page, len(entries))
        for number, group, serial, (r, g, b) in entries:
            data += struct.pack("<BBHHBBBB", number, 0, group, serial, 0, r, g, b)
    with open(path, "wb") as f:
        f.write(data)


def lm_standard():
    steps = [25, 35, 45, 55, 65, 75, 85]
    blocks = []
    greys = [4, 12, 20, 28, 36, 44, 52, 60, 68, 76, 84, 90, 95, 98]
    for p in range(2):
        page = 21 + p
        entries = []
        for s, l_star in enumerate(greys[p * 7 : p * 7 + 7]):
            entries.append((s, (page - 20) * 10 + s + 1, None, grey(l_star)))
        blocks.append((page, entries))
    page = 23
    for hue_index in range(24):
        for chroma in (15, 30, 45, 60):
            entries = []
            for s, l_star in enumerate(steps):
                rgb = lch_to_rgb(l_star, chroma, hue_index * 15.0)
                if rgb is not None:
                    entries.append((s, (page - 20) * 10 + s + 1, None, rgb))
            if entries:
                blocks.append((page, entries))
                page += 1
    return blocks


def group_serial_blocks(first_page, hues, chromas, groups, l_of_group, neutral_groups):
    blocks = []
    page = first_page
    for chunk in neutral_groups:
        entries = [(i, g, 0, grey(l_of_group(g))) for i, g in enumerate(chunk)]
        blocks.append((page, entries))
        page += 1
    for hue_index in range(hues):
        for chroma in chromas:
            entries = []
            for i, g in enumerate(groups):
                rgb = lch_to_rgb(l_of_group(g), chroma, hue_index * 360.0 / hues)
                if rgb is not None:
                    entries.append((i, g, hue_index * 100 + chroma, rgb))
            if entries:
                blocks.append((page, entries))
                page += 1
    return blocks


def lm_textile():
    groups = list(range(12, 19))
    return group_serial_blocks(
        1001, 36, (10, 25, 40, 55), groups, lambda g: (g - 10) * 10.0, [list(range(12, 19)), [11, 19]]
    )


def pt_textile():
    groups = list(range(12, 19))
    return group_serial_blocks(1, 48, (20, 40, 60), groups, lambda g: (g - 10) * 10.0 + 5.0, [list(range(12, 19))])


def pt_thousand():
    named = [("Chalk", 96), ("Ash", 82), ("Flint", 66), ("Slate", 50), ("Graphite", 34), ("Charcoal", 20), ("Soot", 8)]
    blocks = [(1, [(i, 0, name, grey(l_star)) for i, (name, l_star) in enumerate(named)])]
    steps = [30, 40, 50, 60, 70, 80, 90]
    page = 2
    for hue_index in range(30):
        for chroma_index, chroma in enumerate((20, 35, 50, 70, 90)):
            entries = []
            for s, l_star in enumerate(steps):
                rgb = lch_to_rgb(l_star, chroma, hue_index * 12.0)
                if rgb is not None:
                    code = hue_index * 100 + (chroma_index + 1) * 10 + s + 1
                    entries.append((s, code, None, rgb))
            if entries:
                blocks.append((page, entries))
                page += 1
    return blocks


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, os.pardir, "data", "color")
    os.makedirs(out, exist_ok=True)
    write_code_library(os.path.join(out, "Standard.lmc"), 100, lm_standard())
    write_group_library(os.path.join(out, "Textile.lmc"), 100, lm_textile())
    write_code_library(os.path.join(out, "Thousand.ptc"), 300, pt_thousand())
    write_group_library(os.path.join(out, "Textile.ptc"), 300, pt_textile())


if __name__ == "__main__":
    main()
