#!/usr/bin/env python3
"""Tests of the DXBC checks against bytecode that Wine's d3dcompiler_47.dll wrote: a pixel shader
compiled three times with input semantics of different lengths, so that the hashed part ends
short of a block's last eight bytes, inside them, and exactly on a block boundary.
  python3 scripts/windows/dxbc_checksum_test.py
"""
import struct
import unittest

import dxbc_checksum

# float4 pixelMain(float4 p : NAME) : SV_Target { return saturate(p); }, ps_4_0
SHORT_TAIL = bytes.fromhex(
    "445842431e5d5560b4e9095ce5376d503768ab9f010000004801000004000000300000005c00000090000000d8000000"
    "4953474e24000000010000000800000020000000000000000000000003000000000000000f0f00004100abab4f53474e"
    "2c000000010000000800000020000000000000000000000003000000000000000f00000053565f54617267657400abab"
    "5244454640000000000000001c000000000000001c0000000004ffff000000001c000000766b6433642d736861646572"
    "20312e3620286769742031656166373331343763643329005348445268000000400000001a00000062100003f2101000"
    "0000000065000003f220100000000000680000020100000036000005f200100000000000461e10000000000036200005"
    "f200100000000000460e10000000000036000005f220100000000000460e1000000000003e000001")  # NAME = A: 308 hashed bytes, 52 in the last block
LONG_TAIL = bytes.fromhex(
    "44584243438b0f83137012e2b88dfbb562136395010000004c01000004000000300000006000000094000000dc000000"
    "4953474e28000000010000000800000020000000000000000000000003000000000000000f0f0000414243444500abab"
    "4f53474e2c000000010000000800000020000000000000000000000003000000000000000f00000053565f5461726765"
    "7400abab5244454640000000000000001c000000000000001c0000000004ffff000000001c000000766b6433642d7368"
    "6164657220312e3620286769742031656166373331343763643329005348445268000000400000001a00000062100003"
    "f21010000000000065000003f220100000000000680000020100000036000005f200100000000000461e100000000000"
    "36200005f200100000000000460e10000000000036000005f220100000000000460e1000000000003e000001")  # NAME = ABCDE: 312 hashed bytes, 56 in the last block
WHOLE_BLOCKS = bytes.fromhex(
    "44584243231c1a67d3eadf5bb795a4f20dc07bd101000000540100000400000030000000680000009c000000e4000000"
    "4953474e30000000010000000800000020000000000000000000000003000000000000000f0f00004142434445464748"
    "494a4b4c4d00abab4f53474e2c000000010000000800000020000000000000000000000003000000000000000f000000"
    "53565f54617267657400abab5244454640000000000000001c000000000000001c0000000004ffff000000001c000000"
    "766b6433642d73686164657220312e362028676974203165616637333134376364332900534844526800000040000000"
    "1a00000062100003f21010000000000065000003f220100000000000680000020100000036000005f200100000000000"
    "461e10000000000036200005f200100000000000460e10000000000036000005f220100000000000460e100000000000"
    "3e000001")  # NAME = ABCDEFGHIJKLM: 320 hashed bytes, whole blocks only


class Checksum(unittest.TestCase):
    def test_the_compilers_own_checksums_match(self):
        for blob in (SHORT_TAIL, LONG_TAIL, WHOLE_BLOCKS):
            self.assertEqual(dxbc_checksum.checksum(blob), blob[4:20])
            self.assertIsNone(dxbc_checksum.problem(blob))

    def test_any_changed_byte_after_the_checksum_is_found(self):
        for offset in (20, 100, len(LONG_TAIL) - 1):
            blob = bytearray(LONG_TAIL)
            blob[offset] ^= 0x01
            self.assertEqual(dxbc_checksum.problem(bytes(blob)), "checksum does not match", offset)

    def test_a_changed_checksum_is_found(self):
        blob = bytearray(SHORT_TAIL)
        blob[4] ^= 0x80
        self.assertEqual(dxbc_checksum.problem(bytes(blob)), "checksum does not match")

    def test_a_cut_or_padded_blob_is_found_by_its_size(self):
        self.assertEqual(dxbc_checksum.problem(SHORT_TAIL[:-4]), "size field does not match the blob's size")
        self.assertEqual(dxbc_checksum.problem(SHORT_TAIL + b"\0" * 4), "size field does not match the blob's size")

    def test_what_is_not_dxbc_is_refused(self):
        self.assertEqual(dxbc_checksum.problem(b""), "not DXBC bytecode")
        self.assertEqual(dxbc_checksum.problem(b"DXBD" + SHORT_TAIL[4:]), "not DXBC bytecode")


if __name__ == "__main__":
    unittest.main()
