#!/usr/bin/env python3
"""Writes the Debian package's documentation into a folder: `copyright` (the
maker's notice, Resources/LICENSES on the resources' material, and the Debian
copyright texts of the libraries compiled into the program, as the licences
page shows them), `changelog.gz` (this version's entry in Debian's form) and
`halcy.1.gz` (the manual page, platform/linux/halcy.1), compressed without a
time stamp so equal inputs give equal bytes.

Usage: python3 tools/package-doc.py FOLDER VERSION YYYY-MM-DD "Name <address>"
       (from the repository root)
"""
import datetime
import gzip
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def license_table():
    spec = importlib.util.spec_from_file_location("license_table", os.path.join(HERE, "make-license-table.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def copyright_text(table):
    parts = ["Halcy \u00a9 Tolva Works",
             "",
             "The program, its drawings, texts, sounds and shipped projects are the",
             "makers' own work. The licence texts of every library the program",
             "contains or opens are shown on its licences page (the settings",
             "menu's LICENSE row); the material its resources take from other",
             "packages and the libraries compiled into the program follow.",
             "",
             table.normalise(table.read_text(table.ASSET_NOTES))]
    for package in table.COMPILED_IN_PACKAGES:
        parts += ["", "", "Compiled into the program: " + package,
                  "=" * (len("Compiled into the program: ") + len(package)), "",
                  table.normalise(table.copyright_text(package))]
    return "\n".join(parts) + "\n"


def changelog_text(version, date, maintainer):
    day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
    return ("halcy (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n"
            % (version, version, maintainer, day.strftime("%a, %d %b %Y %H:%M:%S +0000")))


def write_compressed(path, data):
    with open(path, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as out:
            out.write(data)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    folder, version, date, maintainer = sys.argv[1:]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "copyright"), "w", encoding="utf-8") as out:
        out.write(copyright_text(license_table()))
    write_compressed(os.path.join(folder, "changelog.gz"), changelog_text(version, date, maintainer).encode("utf-8"))
    with open(os.path.join(HERE, "..", "platform", "linux", "halcy.1"), "rb") as page:
        write_compressed(os.path.join(folder, "halcy.1.gz"), page.read())


if __name__ == "__main__":
    main()
