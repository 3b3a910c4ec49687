// The longest texts a project holds. A work comes from anywhere, and one long
// text (a description, a variable's value, a literal a "say" block shows)
// must not cost more than a child could ever use: the readers cut each text
// to its limit as they take it in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picojson.h"

// A title is typed in a box of fifty characters.
constexpr size_t kMaxTitleCharacters = 50;
// A description is shown in a box beside the stage; a child types at most
// 255 characters of it, a teacher's assignment may bring longer ones.
constexpr size_t kMaxDescriptionCharacters = 10000;
// The longest text a program makes (the repeat of a text stops there); a
// variable, a list item, an instance's label and a block's literal hold no more.
constexpr size_t kMaxValueTextCharacters = 1048576;

// The largest project file a package may bring: reading a project takes
// some tens of times its size, and the largest works children make are
// under a megabyte.
constexpr int64_t kMaxImportedProjectFileBytes = int64_t{8} << 20;

// The first `count` characters of a UTF-8 text.
std::string cutToCharacters(const std::string& text, size_t count);

// Cuts every text inside the JSON value, at any depth, to `count` characters.
void cutTextsInJson(picojson::value& value, size_t count);
