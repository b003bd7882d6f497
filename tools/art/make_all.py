#!/usr/bin/env python3
"""Makes all our art: runs every art script, in order, into one content folder.

    python3 tools/art/make_all.py              rewrites the repository's content/ (the committed art)
    python3 tools/art/make_all.py --out DIR    writes the same into DIR instead, and the level atlas's
                                               frame counts to DIR/frame_counts.txt (not beside the
                                               scripts), so a check can compare without touching the tree

Each script only rewrites the folders it makes; whatever else is in the content folder stays. The
weapon keys are read from the repository's content/config/gameConfig.xml in both cases.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hud  # noqa: E402
import level_select  # noqa: E402
import make_level_art  # noqa: E402
import make_particles  # noqa: E402
import menus  # noqa: E402
import rage  # noqa: E402
import results  # noqa: E402
import store  # noqa: E402
import story  # noqa: E402
from svgkit import CONTENT  # noqa: E402

# The level art first (its atlas, the crate and speech-bubble rigs), then the screens. No script reads
# another's output; the order only keeps the shared folders (panels/common) written the same way each time.
SCRIPTS = [make_level_art, make_particles, hud, level_select, rage, results, store, menus, story]


def make_all(content, frame_counts):
    for script in SCRIPTS:
        if script is make_level_art:
            script.main(content, frame_counts)
        else:
            script.main(content)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Makes every picture, rig and particle configuration of our art.")
    parser.add_argument("--out", metavar="DIR", help="the content folder to write (default: the repository's)")
    args = parser.parse_args(argv)
    if args.out:
        out = os.path.abspath(args.out)
        os.makedirs(out, exist_ok=True)
        make_all(out, os.path.join(out, "frame_counts.txt"))
    else:
        make_all(CONTENT, make_level_art.FRAME_COUNTS)


if __name__ == "__main__":
    main()
