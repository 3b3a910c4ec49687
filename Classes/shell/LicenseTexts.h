// The licence texts of the components the application is built from, as
// tools/make-license-table.py generates them into LicenseTexts.cpp: one entry
// per Debian source package of a library the executable links, loads or
// compiles in, per shipped third-party asset and per common licence text they
// refer to. Each text is cut at line ends into pieces of at most kPieceLimit
// bytes; the pieces of one entry follow each other under its name.
#pragma once

#include <cstddef>

namespace licensetexts {

inline constexpr std::size_t kPieceLimit = 5814;

struct Piece {
  const char* name;
  const char* text;
};
extern const Piece kPieces[];
extern const std::size_t kPieceCount;

// A library the executable names as needed when the table was made, with the
// entry that covers it.
struct LinkedLibrary {
  const char* soname;
  const char* entry;
};
extern const LinkedLibrary kLinkedLibraries[];
extern const std::size_t kLinkedLibraryCount;

}  // namespace licensetexts
