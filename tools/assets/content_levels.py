"""The names a lesson level offers a student, read from the application's own
content-level table (Classes/settings/SettingsContentLevels.cpp), so that the
shipped projects name exactly the blocks the application offers at a level
and the table is kept in one place.
"""

import os
import re

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Classes", "settings",
                     "SettingsContentLevels.cpp")

_ENTRY = re.compile(r'\{"([^"]+)", NameGroup::(Level|Level999|Role), (kEveryLevel|-?\d+)\}')


def _entries():
    with open(TABLE, encoding="utf-8") as source:
        return _ENTRY.findall(source.read())


def level_names(level):
    """The names of the level for the student role, in the table's order."""
    names = []
    for name, group, lowest in _entries():
        if group == "Level" and (lowest == "kEveryLevel" or int(lowest) <= level):
            names.append(name)
        elif group == "Level999" and level >= 999:
            names.append(name)
    return names
