"""Writes the palette's include library, include/default.json (English) and
include/default-ja.json (Japanese), from the one table of include_table.py.

Both files hold the same definitions in the same order; only the labels, the
defaults, the option labels and the argument order differ. Keys are sorted and
every entry sits on a line of its own, so the bytes depend on the table alone.
"""

import json
import os
import re

from include_table import DEFINITIONS

BLOCK_TYPES = {
    "action": "defineAction", "function": "defineFunction", "listener": "defineListener",
    "loop": "defineLoop", "for": "defineFor", "while": "defineWhile", "until": "defineUntil",
    "sync": "defineSynchronized", "if": "defineIf", "ifelse": "defineIfElse",
    "variable": "defineVariable", "new": "defineNew",
}

SLOT = re.compile(r"\{(\w+)\}")


def is_library_function(definition):
    return definition.body is not None


def header_parts(header):
    """The header as ("label", text) and ("slot", name) parts, in display order."""
    parts = []
    position = 0
    for match in SLOT.finditer(header):
        label = header[position:match.start()].strip()
        if label:
            parts.append(("label", label))
        parts.append(("slot", match.group(1)))
        position = match.end()
    rest = header[position:].strip()
    if rest:
        parts.append(("label", rest))
    return parts


def input_entry(definition, name, slot, japanese):
    if slot.picker == "add":
        # Further arguments join the run after it; the empty value keeps the
        # part out of sight of children who have not reached value lists.
        return {"scale": "2.0", "type": "addValue", "value": ""}
    # A library function's slots are its parameters, which its body reads as locals.
    value = "$_" + name if is_library_function(definition) else name
    entry = {"type": "inValue", "value": value, "label": name, "picker": slot.picker or "number",
             "default": slot.ja if japanese else slot.en}
    if slot.options:
        entry["options"] = {(ja if japanese else en): option for option, en, ja in slot.options}
    return entry


def argument_order(definition, shown):
    """For each argument in call order, its place among the shown slots; None
    when the two orders agree."""
    called = [name for name, slot in definition.slots if slot.picker != "add"]
    shown = [name for name in shown if dict(definition.slots)[name].picker != "add"]
    if sorted(called) != sorted(shown):
        raise ValueError("%s: the header shows %s, the call takes %s" % (definition.name, shown, called))
    if called == shown:
        return None
    if is_library_function(definition):
        # A function binds its parameters in header order, which must then be
        # the same in both languages.
        raise ValueError("%s: a library function cannot reorder its parameters" % definition.name)
    return [str(shown.index(name)) for name in called]


def definition_entry(definition, japanese):
    attributes = {"blockType": BLOCK_TYPES[definition.kind], "definitionId": definition.name,
                  "group": definition.group}
    header = definition.ja if japanese else definition.en
    if definition.kind == "variable":
        attributes["label"] = header
        return {"attributes": attributes}
    slots = dict(definition.slots)
    inputs = []
    shown = []
    for kind, text in header_parts(header):
        if kind == "label":
            inputs.append({"type": "inLabel", "value": text})
        else:
            shown.append(text)
            inputs.append(input_entry(definition, text, slots[text], japanese))
    else_label = definition.else_ja if japanese else definition.else_en
    if else_label:
        inputs.append({"type": "inLabelElse", "value": else_label})
    order = argument_order(definition, shown)
    if order:
        attributes["argumentOrder"] = order
    entry = {"attributes": attributes, "input": inputs}
    if is_library_function(definition):
        entry["program"] = definition.body
    return entry


def library_text(japanese):
    names = [definition.name for definition in DEFINITIONS]
    if len(names) != len(set(names)):
        raise ValueError("a definition name is given twice")
    lines = [json.dumps(definition_entry(definition, japanese), ensure_ascii=False, sort_keys=True,
                        separators=(",", ":"))
             for definition in DEFINITIONS]
    return "[\n" + ",\n".join(lines) + "\n]\n"


def write_include_library(out):
    folder = os.path.join(out, "include")
    os.makedirs(folder, exist_ok=True)
    for name, japanese in (("default.json", False), ("default-ja.json", True)):
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(library_text(japanese))
