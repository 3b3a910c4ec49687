// Catalogue images for the tests: built from pairs, swapped to the other byte
// order, and compiled from a .po file by msgfmt.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace halcytest {

using Bytes = std::vector<unsigned char>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

enum class ByteOrder { kLittle, kBig };

// A revision-0 image (no hash table) holding the pairs in the order given.
Bytes buildCatalogue(const Pairs& pairs, ByteOrder order = ByteOrder::kLittle);

// The same image with every word in the other byte order: the header, both
// string tables and the hash table.
Bytes swapByteOrder(const Bytes& image);

void putWord(Bytes& image, size_t offset, uint32_t word, ByteOrder order = ByteOrder::kLittle);

// Runs msgfmt on `po` and returns the path of the .mo file it wrote into `folder`.
std::string compileCatalogue(const std::string& po, const std::string& folder,
                             const std::string& extraOption = "");

Bytes readFile(const std::string& path);
void writeFile(const std::string& path, const Bytes& bytes);

}  // namespace halcytest
