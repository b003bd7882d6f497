#!/usr/bin/env python3
"""Checks that the committed art is what the art scripts make, byte for byte.

Copies content/ into a temporary folder, runs make_all.py --out there and compares the two trees: a
file the scripts write differently, a file they make that is not committed, and a committed file in a
folder they rewrite that they no longer make all fail. The files no script touches (levels, sounds,
configuration, hand-made pictures) are copied over as they are, so they always match. The level atlas's
frame counts are compared with tools/art/frame_counts.txt.

    python3 tools/art/check_art.py      exits 0 when everything matches, 1 with the differences
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(os.path.dirname(os.path.dirname(HERE)), "content")
FRAME_COUNTS = "frame_counts.txt"
SHOWN = 20  # differences listed before the rest are only counted


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def compare(committed, made):
    """The differences between the committed content folder and the one the scripts made, as lines."""
    ours, theirs = files_under(committed), files_under(made) - {FRAME_COUNTS}
    problems = [f"not made by any script any more: content/{p}" for p in sorted(ours - theirs)]
    problems += [f"made but not committed: content/{p}" for p in sorted(theirs - ours)]
    problems += [f"differs from what the scripts make: content/{p}" for p in sorted(ours & theirs)
                 if not same_bytes(os.path.join(committed, p), os.path.join(made, p))]
    return problems


def main():
    with tempfile.TemporaryDirectory(prefix="quorvale-art-") as tmp:
        made = os.path.join(tmp, "content")
        shutil.copytree(CONTENT, made)
        run = subprocess.run([sys.executable, "-B", os.path.join(HERE, "make_all.py"), "--out", made],
                             stdout=subprocess.DEVNULL)
        if run.returncode != 0:
            print(f"make_all.py failed with exit code {run.returncode}")
            return 1
        problems = compare(CONTENT, made)
        if not same_bytes(os.path.join(HERE, FRAME_COUNTS), os.path.join(made, FRAME_COUNTS)):
            problems.append(f"differs from what the scripts make: tools/art/{FRAME_COUNTS}")
    if not problems:
        print("the committed art is what tools/art/make_all.py makes")
        return 0
    for line in problems[:SHOWN]:
        print(line)
    if len(problems) > SHOWN:
        print(f"... and {len(problems) - SHOWN} more")
    print(f"{len(problems)} differences: run python3 tools/art/make_all.py and commit what it changes "
          "(or mend the script)")
    return 1


if __name__ == "__main__":
    sys.exit(main())
