"""Compares two raw RGB pictures of WIDTH x HEIGHT: equal within 1 per channel.
   compare.py SHOT.rgb REFERENCE.rgb WIDTH HEIGHT"""
import sys

shot, reference = (open(p, "rb").read() for p in sys.argv[1:3])
width, height = int(sys.argv[3]), int(sys.argv[4])
size = width * height * 3
if len(shot) != size or len(reference) != size:
    print(f"sizes differ: shot {len(shot)} bytes, reference {len(reference)}, expected {size}")
    sys.exit(1)
worst, count, first = 0, 0, None
for i, (a, b) in enumerate(zip(shot, reference)):
    d = abs(a - b)
    if d > 1:
        count += 1
        if first is None:
            first = i // 3
    worst = max(worst, d)
if count:
    print(f"{count} channels differ by more than 1 (at most {worst}); first at x={first % width} y={first // width}")
    sys.exit(1)
print(f"pixels match the reference (largest difference {worst})")
