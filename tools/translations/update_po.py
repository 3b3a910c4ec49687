#!/usr/bin/python3
"""Brings every catalogue source next to this script (*.po) up to the texts the
code translates now: new ids are added untranslated, texts the code no longer
uses are kept at the end as obsolete entries, nothing translated is lost.

    update_po.py

Translate the new entries (msgstr "") and run tools/assets/make_resources.py to
compile the catalogues; the suite fails while an id has no translation.
"""

import glob
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import extract_ids  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as scratch:
        pot = os.path.join(scratch, "halcy.pot")
        extract_ids.write_pot(extract_ids.extract(), pot)
        for po in sorted(glob.glob(os.path.join(here, "*.po"))):
            subprocess.run(["msgmerge", "--quiet", "--update", "--backup=off", "--no-fuzzy-matching",
                            "--sort-output", "--no-location", "--no-wrap", po, pot], check=True)
            print("updated " + os.path.relpath(po))
    return 0


if __name__ == "__main__":
    sys.exit(main())
