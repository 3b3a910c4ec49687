/*
 * Builds message catalogues in memory, turns them to the other byte order, and compiles .po files
 * by running msgfmt as a child process. buildCatalogue reserves the header and two descriptor
 * tables, then appends the strings and fills each descriptor through putWord. swapByteOrder takes
 * its counts and offsets from the untouched input and swaps words in a copy.
 */
#include "CatalogueImage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace halcytest {
namespace {

// The byte at the offset is the lowest. The caller must make sure that four bytes exist there,
// since nothing checks the range.
uint32_t getWord(const Bytes& image, size_t offset) {
  return uint32_t(image[offset]) | uint32_t(image[offset + 1]) << 8 | uint32_t(image[offset + 2]) << 16 |
         uint32_t(image[offset + 3]) << 24;
}

void swapWord(Bytes& image, size_t offset) {
  std::swap(image[offset], image[offset + 3]);
  std::swap(image[offset + 1], image[offset + 2]);
}

}  // namespace

void putWord(Bytes& image, size_t offset, uint32_t word, ByteOrder order) {
  for (int i = 0; i < 4; ++i) {
    // For 0x01020304, kLittle stores 04 03 02 01 and kBig stores 01 02 03 04.
    int shift = order == ByteOrder::kLittle ? 8 * i : 8 * (3 - i);
    image[offset + i] = static_cast<unsigned char>(word >> shift);
  }
}

Bytes buildCatalogue(const Pairs& pairs, ByteOrder order) {
  const size_t count = pairs.size();
  const size_t sources = 28;
  const size_t translations = sources + 8 * count;
  // A descriptor is two words, length and offset. One pair puts the tables at 28 and 36 and the
  // first string at 44. The words at 4 and 20 stay zero: the revision and the hash table size.
  Bytes image(translations + 8 * count, 0);
  putWord(image, 0, 0x950412de, order);
  putWord(image, 8, static_cast<uint32_t>(count), order);
  putWord(image, 12, static_cast<uint32_t>(sources), order);
  putWord(image, 16, static_cast<uint32_t>(translations), order);
  putWord(image, 24, static_cast<uint32_t>(image.size()), order);
  auto addString = [&](size_t descriptor, const std::string& text) {
    putWord(image, descriptor, static_cast<uint32_t>(text.size()), order);
    // The offset must be taken before the text is appended. The length leaves out the closing zero
    // byte but counts zero bytes inside the text.
    putWord(image, descriptor + 4, static_cast<uint32_t>(image.size()), order);
    image.insert(image.end(), text.begin(), text.end());
    image.push_back(0);
  };
  for (size_t i = 0; i < count; ++i) {
    addString(sources + 8 * i, pairs[i].first);
    addString(translations + 8 * i, pairs[i].second);
  }
  return image;
}

// Reads the image as little-endian, then swaps it to big-endian.
Bytes swapByteOrder(const Bytes& image) {
  Bytes swapped = image;
  const uint32_t count = getWord(image, 8);
  const uint32_t sources = getWord(image, 12);
  const uint32_t translations = getWord(image, 16);
  const uint32_t hashSize = getWord(image, 20);
  const uint32_t hashTable = getWord(image, 24);
  for (size_t offset = 0; offset < 28; offset += 4) swapWord(swapped, offset);
  // Each table has two words per pair, so three pairs mean six swaps in each.
  for (uint32_t i = 0; i < 2 * count; ++i) {
    swapWord(swapped, sources + 4 * i);
    swapWord(swapped, translations + 4 * i);
  }
  for (uint32_t i = 0; i < hashSize; ++i) swapWord(swapped, hashTable + 4 * i);
  return swapped;
}

std::string compileCatalogue(const std::string& po, const std::string& folder,
                             const std::string& extraOption) {
  // The option is part of the name, so two compilations into one folder keep separate files. The
  // folder must end with a slash.
  std::string output = folder + "messages" + extraOption + ".mo";
  std::vector<std::string> arguments = {"msgfmt", "-o", output, po};
  if (!extraOption.empty()) arguments.insert(arguments.begin() + 1, extraOption);
  std::vector<char*> argv;
  // These pointers lead into the strings of `arguments`, which must not change until the child has
  // been started.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, "msgfmt", nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("msgfmt could not be started");
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal counts as a failure too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("msgfmt failed");
  return output;
}

Bytes readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace halcytest
