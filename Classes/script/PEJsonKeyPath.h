// Key paths into JSON values, as script values read and write along them. A
// path is one key or an array of keys: on an array a key is an index (a number,
// truncated, a numeric text or null for 0), on an object a member name (a
// number in its precise printed form, a text as it stands, null for "").
// Kept apart from the script values so that the walk links on its own.
#pragma once

#include <picojson.h>

#include <span>
#include <string>
#include <vector>

// No decimals for whole numbers that a double holds exactly, else 16.
std::string printNumberPrecisely(double x);

// The keys of a path, copied, since a path may be the very value written into;
// empty for a path too long to walk.
std::vector<picojson::value> jsonPathKeys(const picojson::value& path);
// The same keys seen in place, for a walk that only reads: a list read at an
// index at every pass of a loop makes no copy of its key.
std::span<const picojson::value> jsonPathKeyView(const picojson::value& path);

// The value the keys lead to from the root, or null where they lead nowhere.
const picojson::value* findAtJsonPath(const picojson::value& root, std::span<const picojson::value> keys);

// Writes the payload at the keys: the last key sets an object's member or an
// array's element, padding the array with nulls up to it. Stops without change
// where the path leads nowhere.
void storeAtJsonPath(picojson::value* root, const std::vector<picojson::value>& keys,
                     const picojson::value& payload);
