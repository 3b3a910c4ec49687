// The most a project brought from outside may hold. A package comes from
// anywhere, and a few bytes of project file per block, character or list
// item cost the editor tens of kilobytes each once opened: a package over
// these limits is refused when it is imported or downloaded, so that any
// package the importer takes opens within about 500 MB. A child's own works
// are never measured against them.
#pragma once

#include <cstdint>
#include <string>

#include "picojson.h"

// Blocks: each call with its arguments, or with the parts of the header when
// the project defines it and the header has more, and each part of a header
// the project defines. A "say … for … secs" counts 3 and costs about 11 KB
// loaded and 41 KB more shown in the script view; the largest shipped works
// count under 70.
constexpr int64_t kMaxImportedBlocks = 8000;
// Characters, each with its own copy of the block library: about 80 KB each.
constexpr int64_t kMaxImportedCharacters = 500;
// Instances on the stage, about 2 KB each while the stage is drawn.
constexpr int64_t kMaxImportedInstances = 10000;
// Items of the lists the instances' variables hold, about 0.4 KB each.
constexpr int64_t kMaxImportedListItems = 100000;

// What a project document holds that the limits bound.
struct PEProjectSize {
  int64_t blocks = 0;
  int64_t characters = 0;
  int64_t instances = 0;
  int64_t listItems = 0;
};

PEProjectSize measureProject(const picojson::value& document);

// The first limit the document passes ("blocks", "characters", ...), or ""
// when it keeps within all of them.
std::string exceededProjectLimit(const picojson::value& document);
