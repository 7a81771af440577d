#!/usr/bin/env python3
"""Draws the app mark (a rounded square with a bar) as PNG icons and a PNG-in-ICO favicon."""
import struct
import sys
import zlib
from pathlib import Path


def png(size: int) -> bytes:
    rows = []
    r = size * 0.22
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            cx = min(max(x + 0.5, r), size - r)
            cy = min(max(y + 0.5, r), size - r)
            inside = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r
            bar = size * 0.3 <= x < size * 0.7 and size * 0.44 <= y < size * 0.56
            if not inside:
                row += bytes([0, 0, 0, 0])
            elif bar:
                row += bytes([255, 255, 255, 255])
            else:
                row += bytes([79, 70, 229, 255])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(data: bytes, size: int) -> bytes:
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), 22) + data


out = Path(sys.argv[1])
(out / "icon-32.png").write_bytes(png(32))
(out / "apple-touch-icon.png").write_bytes(png(180))
(out / "favicon.ico").write_bytes(ico(png(32), 32))
