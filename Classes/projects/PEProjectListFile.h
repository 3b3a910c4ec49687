// The list file of a project list: a JSON document holding the list's entries
// in display order, either an object whose "projects" is the array of entries
// or the bare array. These are the rules that every reader and writer of such
// files shares.
#pragma once

#include <picojson.h>

#include <mutex>
#include <set>
#include <string>

class PEProjectListFile {
 public:
  // Reads and parses the file with every scalar turned into text. False when
  // the file is missing or does not parse to its end; a document that failed
  // part-way must never be written back, or the entries after the fault
  // would be lost.
  static bool read(const std::string& path, picojson::value& document);
  // Compact JSON, replacing the file atomically; false when that failed and
  // the old file stays.
  static bool write(const std::string& path, const picojson::value& document);

  // An entry the lists can show at all: an object whose "id" is a text and
  // whose "name" is a text or an object of names per language.
  static bool isListable(const picojson::value& entry);
  // Every other member has a type the entry format allows: texts, except the
  // names and authors per language, whose members are texts too. An entry
  // that fails this is passed over when read but kept in the file.
  static bool hasExpectedMemberTypes(const picojson::value& entry);
  // Whether the entry is an object with a text "id"; entries without one
  // never match an id.
  static bool hasTextId(const picojson::value& entry);
  // The entry's "id" in base 10; 0 without a text "id".
  static int entryId(const picojson::value& entry);
  // The member's text, or "" when it is missing or not a text.
  static std::string text(const picojson::value& entry, const std::string& key);
  // A flag counts unless it is missing or exactly "0".
  static bool flag(const picojson::value& entry, const std::string& key);

  // Every read-modify-write of a list file holds this lock, so the restore
  // worker and the main thread never interleave their steps on one file.
  static std::recursive_mutex& lock();
  // The selectors whose lists a restore is writing right now: their entries
  // may name folders that are not unzipped yet, so nobody drops them.
  static void beginRestore(const std::string& selectorName);
  static void endRestore(const std::string& selectorName);
  static bool isRestoring(const std::string& selectorName);
};
