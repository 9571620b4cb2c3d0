#!/usr/bin/env python3
"""Writes the point-paper cell pictures of the lapping chart into the data folder.

One picture per chart background: cell.bmp (black), cellg.bmp (grey) and cellw.bmp (white), each
20 x 20 pixels, 24-bit. A cell is paper with a thin grid line along its right and bottom edges: the
chart repeats the cell from its bottom-right corner, so the vertical lines fall on the needles
between needle spaces and the horizontal lines between courses.

Usage: tools/make_cell_pictures.py [DATA_FOLDER]   (default: the data folder of the source tree)
"""
import os
import struct
import sys

SIDE = 20

# (file name, paper colour, grid colour) as (red, green, blue). The grey paper is light enough that a
# black yarn, drawn by inverting the paper, stays clearly visible on it.
PAPERS = [
    ("cell.bmp", (0, 0, 0), (72, 72, 72)),
    ("cellg.bmp", (176, 176, 176), (136, 136, 136)),
    ("cellw.bmp", (255, 255, 255), (192, 192, 192)),
]


def cell_pixels(paper, grid):
    rows = []
    for y in range(SIDE):
        row = []
        for x in range(SIDE):
            on_grid = x == SIDE - 1 or y == SIDE - 1
            row.append(grid if on_grid else paper)
        rows.append(row)
    return rows


def bmp_bytes(rows):
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        pixels += line
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    os.makedirs(folder, exist_ok=True)
    for name, paper, grid in PAPERS:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bmp_bytes(cell_pixels(paper, grid)))


if __name__ == "__main__":
    main()
