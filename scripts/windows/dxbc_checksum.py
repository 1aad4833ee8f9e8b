#!/usr/bin/env python3
"""Checks Direct3D shader bytecode (DXBC) blobs: magic, size field and the container's checksum.

The checksum (bytes 4 to 20) is MD5's compression function run over the container from byte 20
on, with the message length stored at the front of the last block instead of MD5's own trailer,
and the bit count over four, plus one, in the block's last word.
  dxbc_checksum.py FILE...      exit status 0 when every file checks
"""
import math
import struct
import sys

_S = [7, 12, 17, 22] * 4 + [5, 9, 14, 20] * 4 + [4, 11, 16, 23] * 4 + [6, 10, 15, 21] * 4
_K = [int(abs(math.sin(i + 1)) * 2**32) & 0xFFFFFFFF for i in range(64)]


def _rotl(x, c):
    return ((x << c) | (x >> (32 - c))) & 0xFFFFFFFF


def _transform(state, block):
    m = struct.unpack("<16I", block)
    a, b, c, d = state
    for i in range(64):
        if i < 16:
            f, g = (b & c) | (~b & d), i
        elif i < 32:
            f, g = (d & b) | (~d & c), (5 * i + 1) % 16
        elif i < 48:
            f, g = b ^ c ^ d, (3 * i + 5) % 16
        else:
            f, g = c ^ (b | (~d & 0xFFFFFFFF)), (7 * i) % 16
        f = (f + a + _K[i] + m[g]) & 0xFFFFFFFF
        a, d, c = d, c, b
        b = (b + _rotl(f, _S[i])) & 0xFFFFFFFF
    return [(x + y) & 0xFFFFFFFF for x, y in zip(state, [a, b, c, d])]


def checksum(blob):
    data = blob[20:]
    bits = len(data) * 8
    state = [0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476]
    full = len(data) // 64 * 64
    for i in range(0, full, 64):
        state = _transform(state, data[i:i + 64])
    rest = data[full:]
    padding = b"\x80" + b"\0" * 63
    if len(rest) >= 56:
        state = _transform(state, rest + padding[:64 - len(rest)])
        last = struct.pack("<I", bits) + b"\0" * 56 + struct.pack("<I", (bits >> 2) | 1)
    else:
        last = struct.pack("<I", bits) + rest + padding[:60 - 4 - len(rest)] + struct.pack("<I", (bits >> 2) | 1)
    state = _transform(state, last)
    return struct.pack("<4I", *state)


def problem(blob):
    """None when the blob is sound DXBC, else what is wrong with it."""
    if len(blob) < 32 or blob[:4] != b"DXBC":
        return "not DXBC bytecode"
    if struct.unpack_from("<I", blob, 24)[0] != len(blob):
        return "size field does not match the blob's size"
    if checksum(blob) != blob[4:20]:
        return "checksum does not match"
    return None


def main(paths):
    bad = 0
    for path in paths:
        with open(path, "rb") as f:
            why = problem(f.read())
        if why:
            print(f"{path}: {why}", file=sys.stderr)
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
