"""The one PNG writer of the picture generators: 8-bit RGBA, no filtering, best zlib level, so the
same pixels always give the same bytes. Standard library only."""
import os
import struct
import zlib


def write_rgba(path, w, h, px):
    """px: w * h * 4 bytes (or ints 0-255), rows top to bottom. Makes the folder when missing."""
    raw = b"".join(b"\x00" + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
