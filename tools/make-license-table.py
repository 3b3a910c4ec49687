#!/usr/bin/env python3
"""Regenerates Classes/shell/LicenseTexts.cpp: the licence texts the licences
page lists, one entry per component the application contains.

The entries come from what this machine's build of the application is made of:

- every library the executable names as needed (readelf -d), found through
  ldd and dpkg -S;
- the FFmpeg libraries the platform layer loads at run time, and the static
  and header-only libraries compiled into the executable (glslang, picojson,
  CGAL and the Boost headers CGAL uses);
- every third-party package Resources/LICENSES names as "Debian's <package>
  package" (the font and the icon glyphs of the sprite sheets).

Libraries of one Debian source package make one entry, named after that source
package; its text is the package's /usr/share/doc/<package>/copyright. Where a
copyright file leaves a licence's full text to /usr/share/common-licenses/<name>,
that text becomes an entry of its own under the name, once. Texts are cut at
line ends into pieces of at most 5,814 bytes, each piece one label of the page.

The output also records the needed libraries with their entries, so a test can
tell when the executable links a library that has no entry.

Usage: python3 tools/make-license-table.py [path/to/halcy]   (from the repository root;
       the executable defaults to build/halcy)
"""
import os
import re
import subprocess
import sys

OUTPUT = "Classes/shell/LicenseTexts.cpp"
ASSET_NOTES = "Resources/LICENSES"
PIECE_LIMIT = 5814
COMMON_LICENSES = "/usr/share/common-licenses/"

# Loaded with dlopen at their first use (platform/linux/Ffmpeg.cpp), so not
# among the needed libraries.
RUN_TIME_LIBRARIES = ["libavformat.so", "libavcodec.so", "libavutil.so", "libswscale.so", "libswresample.so"]
# Static libraries and headers whose code is compiled into the executable.
COMPILED_IN_PACKAGES = ["glslang-dev", "picojson-dev", "libcgal-dev", "libboost1.74-dev"]
# Copyright files longer than this keep only what names the package and its
# licences (Boost's lists the holders of every file: two megabytes).
LONG_COPYRIGHT = 128 * 1024


def run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def needed_libraries(executable):
    names = []
    for line in run(["readelf", "-d", executable]).splitlines():
        match = re.search(r"\(NEEDED\)\s+Shared library: \[(.+)\]", line)
        if match:
            names.append(match.group(1))
    return names


def resolved_paths(executable):
    paths = {}
    for line in run(["ldd", executable]).splitlines():
        match = re.match(r"\s*(\S+) => (\S+)", line)
        if match:
            paths[match.group(1)] = match.group(2)
    return paths


def run_time_paths():
    """The installed file of each library loaded at run time, by its soname."""
    found = {}
    for line in run(["ldconfig", "-p"]).splitlines():
        match = re.match(r"\s*(\S+) \(([^)]*)\) => (\S+)", line)
        if not match or "x86-64" not in match.group(2):
            continue
        name = match.group(1)
        for stem in RUN_TIME_LIBRARIES:
            if re.fullmatch(re.escape(stem) + r"\.\d+", name):
                found.setdefault(name, match.group(3))
    missing = [stem for stem in RUN_TIME_LIBRARIES if not any(n.startswith(stem + ".") for n in found)]
    if missing:
        sys.exit("not installed: " + ", ".join(missing))
    return found


def owning_package(path):
    candidates = [path, os.path.realpath(path)]
    for candidate in list(candidates):
        if candidate.startswith("/usr/"):
            candidates.append(candidate[4:])
        else:
            candidates.append("/usr" + candidate)
    for candidate in candidates:
        result = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        if result.returncode == 0:
            return result.stdout.split(":", 1)[0].strip()
    sys.exit(f"no package owns {path}")


def source_package(package):
    source = run(["dpkg-query", "-W", "-f=${source:Package}", package]).strip()
    return source or package


def read_text(path):
    data = open(path, "rb").read()
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def shorten_long_copyright(text):
    """A machine-readable copyright file without its per-file paragraphs
    except the one for all files: the header, "Files: *" and every licence."""
    paragraphs = re.split(r"\n\s*\n", text)
    kept = [p for i, p in enumerate(paragraphs)
            if i == 0 or p.startswith("Files: *\n") or p.startswith("License:")]
    return "\n\n".join(kept) + "\n"


def normalise(text):
    """Plain lines a label can show: tabs as spaces, page breaks as empty
    lines, no other control characters, no trailing blanks at the end."""
    lines = []
    for line in text.replace("\r\n", "\n").replace("\r", "\n").split("\n"):
        line = line.replace("\f", "").expandtabs(8)
        line = "".join(c for c in line if c >= " " and c != "\x7f")
        lines.append(line.rstrip())
    return "\n".join(lines).strip("\n")


def cut(text):
    """Pieces of at most PIECE_LIMIT bytes, each ending at a line end (the line
    break at a cut belongs to neither piece). A single longer line is cut at a
    character boundary."""
    pieces, current, size = [], [], 0
    for line in text.split("\n"):
        data = line.encode("utf-8")
        while len(data) > PIECE_LIMIT:
            at = PIECE_LIMIT
            while at > 0 and (data[at] & 0xC0) == 0x80:
                at -= 1
            if current:
                pieces.append("\n".join(current))
                current, size = [], 0
            pieces.append(data[:at].decode("utf-8"))
            data = data[at:]
        line = data.decode("utf-8")
        added = len(data) + (1 if current else 0)
        if current and size + added > PIECE_LIMIT:
            # Blank lines at the cut open the next piece instead, so no label
            # ends in an empty line and the spacing of the text stays.
            blank = 0
            while blank < len(current) - 1 and current[-1 - blank] == "":
                blank += 1
            pieces.append("\n".join(current[:len(current) - blank]))
            current = [""] * blank
            size = max(blank - 1, 0)
            added = len(data) + (1 if current else 0)
        current.append(line)
        size += added
    if current:
        pieces.append("\n".join(current))
    return pieces


def c_literal(text):
    out = []
    for line in text.split("\n"):
        escaped = line.replace("\\", "\\\\").replace('"', '\\"')
        out.append(escaped)
    lines = ['"' + line + '\\n"' for line in out[:-1]] + ['"' + out[-1] + '"']
    return "\n    ".join(lines)


def copyright_text(package):
    path = f"/usr/share/doc/{package}/copyright"
    if not os.path.exists(path):
        sys.exit(f"{package} has no copyright file at {path}")
    text = read_text(path)
    if len(text.encode("utf-8")) > LONG_COPYRIGHT:
        text = shorten_long_copyright(text)
    return text


def asset_packages():
    text = read_text(ASSET_NOTES)
    return sorted(set(re.findall(r"Debian's\s+([a-z0-9][a-z0-9.+-]+)\s+package", text)))


def main():
    executable = sys.argv[1] if len(sys.argv) > 1 else "build/halcy"
    paths = resolved_paths(executable)
    packages_by_source = {}
    linked = []

    def add(package):
        source = source_package(package)
        packages_by_source.setdefault(source, set()).add(package)
        return source

    for soname in needed_libraries(executable):
        if soname not in paths:
            sys.exit(f"ldd does not resolve {soname}")
        linked.append((soname, add(owning_package(paths[soname]))))
    for soname, path in sorted(run_time_paths().items()):
        add(owning_package(path))
    for package in COMPILED_IN_PACKAGES + asset_packages():
        add(package)

    entries = {}
    for source, packages in packages_by_source.items():
        # The library package rather than its development package, when both
        # are there; otherwise the first by name.
        package = sorted(packages, key=lambda p: (p.endswith("-dev"), p))[0]
        entries[source] = normalise(copyright_text(package))

    common = {}
    for text in list(entries.values()):
        for name in re.findall(re.escape(COMMON_LICENSES) + r"([A-Za-z0-9.+-]*[A-Za-z0-9+])", text):
            path = COMMON_LICENSES + name
            # Some files name the licence by its SPDX form ("GPL-2.0").
            if not os.path.exists(path) and name.endswith(".0"):
                path = path[:-2]
            if os.path.exists(path):
                real = os.path.realpath(path)
                common[os.path.basename(real)] = real
    for name, path in common.items():
        if name in entries:
            sys.exit(f"licence {name} clashes with a package of that name")
        entries[name] = normalise(read_text(path))

    names = sorted(entries, key=lambda n: n.encode("utf-8"))
    out = ["// Generated by tools/make-license-table.py from the Debian copyright files of",
           "// the packages the application is built from and Resources/LICENSES. Do not edit;",
           "// run the tool again after a change of the libraries the executable links.",
           '#include "shell/LicenseTexts.h"',
           "",
           "namespace licensetexts {",
           "",
           "const Piece kPieces[] = {"]
    for name in names:
        for piece in cut(entries[name]):
            out.append(f'  {{"{name}",')
            out.append("    " + c_literal(piece) + "},")
    out += ["};",
            "const std::size_t kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);",
            "",
            "const LinkedLibrary kLinkedLibraries[] = {"]
    for soname, source in linked:
        out.append(f'  {{"{soname}", "{source}"}},')
    out += ["};",
            "const std::size_t kLinkedLibraryCount = sizeof(kLinkedLibraries) / sizeof(kLinkedLibraries[0]);",
            "",
            "}  // namespace licensetexts",
            ""]
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    total = sum(len(entries[n].encode("utf-8")) for n in names)
    print(f"{OUTPUT}: {len(names)} entries, {total} bytes")


if __name__ == "__main__":
    main()
