#!/usr/bin/env python3
"""Makes a synthetic firmware image (our own bytes, no real firmware) and prints its manifest.

usage: make-firmware-image.py OUT.bin SIZE VERSION VERSION_STRING [MODEL ...]
The bytes are a fixed pseudo-random sequence, so the same arguments give the same file.
"""
import hashlib
import json
import os
import random
import sys


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    out, size, version, version_string = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    models = [int(m) for m in sys.argv[5:]] or [1, 2, 3]
    data = random.Random(size * 7919 + version).randbytes(size)
    with open(out, "wb") as f:
        f.write(data)
    manifest = {
        "version": version,
        "versionString": version_string,
        "filename": os.path.basename(out),
        "size": size,
        "checksum": hashlib.sha256(data).hexdigest(),
        "releaseNotes": "Synthetic test image.",
        "releaseDate": "2026-02-01",
        "compatibleModels": models,
    }
    print(json.dumps(manifest, indent=2))


if __name__ == "__main__":
    main()
