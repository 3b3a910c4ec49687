// Reads a whole file into memory, for readers that take their input as one
// buffer.
#pragma once

#include <string>
#include <vector>

namespace engine {

// The file's bytes; empty when it cannot be read or holds nothing.
std::vector<unsigned char> readWholeFile(const std::string& path);

}  // namespace engine
