#!/usr/bin/python3
"""Lists the message ids the application translates: every text literal given
as the first argument of tr(...) or marked with N_(...) in Classes/, both texts
of a choice (tr(flag ? "A" : "B")) included, which xgettext would miss, and the
note names of Resources/text/notes.json, which the note picker translates.

    extract_ids.py             one id per line, as a JSON string, sorted
    extract_ids.py --pot FILE  a gettext template with every id and where it is used

The ids are texts exactly as the code spells them, escapes decoded.
"""

import argparse
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCES = os.path.join(ROOT, "Classes")
CALL = re.compile(r"(?<![\w.>:])(tr|N_)\s*\(")
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "'": "'", "\\": "\\", "?": "?", "0": "\0"}


def strip_comments(text):
    """The text with comments blanked, strings and characters kept, offsets unchanged."""
    out = list(text)
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.index("(", i)
            delimiter = ")" + text[i + 2:open_paren] + '"'
            i = text.index(delimiter, open_paren) + len(delimiter)
        elif c in "\"'":
            i = skip_quoted(text, i)
        elif text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            for k in range(i, end):
                out[k] = " "
            i = end
        elif text.startswith("/*", i):
            end = text.index("*/", i) + 2
            for k in range(i, end):
                if out[k] != "\n":
                    out[k] = " "
            i = end
        else:
            i += 1
    return "".join(out)


def skip_quoted(text, i):
    quote = text[i]
    i += 1
    while text[i] != quote:
        i += 2 if text[i] == "\\" else 1
    return i + 1


def decode(body):
    """The literal's text; \\x escapes spell UTF-8 bytes one by one."""
    data = bytearray()
    i = 0
    while i < len(body):
        if body[i] == "\\":
            code = body[i + 1]
            if code == "x":
                digits = re.match(r"[0-9a-fA-F]+", body[i + 2:]).group(0)
                data.append(int(digits, 16))
                i += 2 + len(digits)
                continue
            data += ESCAPES.get(code, code).encode("utf-8")
            i += 2
        else:
            data += body[i].encode("utf-8")
            i += 1
    return data.decode("utf-8")


def first_argument_texts(text, start):
    """The texts of the literals at the top level of the call's first argument."""
    depth = 0
    i = start
    texts = []
    pending = None  # adjacent literals join into one text
    while i < len(text):
        c = text[i]
        if c == '"':
            end = skip_quoted(text, i)
            piece = decode(text[i + 1:end - 1])
            if depth == 0:
                pending = piece if pending is None else pending + piece
            i = end
            continue
        if c == "'":
            i = skip_quoted(text, i)
            continue
        if not c.isspace() and pending is not None:
            texts.append(pending)
            pending = None
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                break
            depth -= 1
        elif c == "," and depth == 0:
            break
        i += 1
    if pending is not None:
        texts.append(pending)
    return texts


def extract(root=SOURCES):
    """Every id with the places that use it, as {id: [path:line, ...]}."""
    found = {}
    for base, _, names in sorted(os.walk(root)):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(base, name)
            with open(path, encoding="utf-8") as source:
                text = strip_comments(source.read())
            for match in CALL.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                for msgid in first_argument_texts(text, match.end()):
                    if msgid:
                        found.setdefault(msgid, []).append("%s:%d" % (os.path.relpath(path, ROOT), line))
    notes = os.path.join(ROOT, "Resources", "text", "notes.json")
    with open(notes, encoding="utf-8") as names:
        for name in json.load(names):
            if isinstance(name, str) and name:
                found.setdefault(name, []).append(os.path.relpath(notes, ROOT))
    return found


def po_text(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = escaped.split("\n")
    if len(lines) == 1:
        return '"%s"' % lines[0]
    parts = ['""'] + ['"%s\\n"' % line for line in lines[:-1]]
    if lines[-1]:
        parts.append('"%s"' % lines[-1])
    return "\n".join(parts)


def write_pot(found, path):
    with open(path, "w", encoding="utf-8") as pot:
        pot.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        for msgid in sorted(found):
            pot.write("#: %s\n" % " ".join(found[msgid]))
            pot.write("msgid %s\nmsgstr \"\"\n\n" % po_text(msgid))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pot")
    args = parser.parse_args()
    found = extract()
    if args.pot:
        write_pot(found, args.pot)
    else:
        for msgid in sorted(found):
            sys.stdout.write(json.dumps(msgid, ensure_ascii=False) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
