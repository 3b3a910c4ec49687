// The file look-ups images and the texture cache make, in one place.
//
// Until the engine's file service joins, names resolve against the working
// folder only: an absolute path or an existing relative one is its own full
// path. Each function keeps the name and meaning of the file-service call it
// stands for, so switching over touches only ImageFileAccess.cpp.
#pragma once

#include <string>
#include <vector>

namespace engine::ImageFileAccess {

// Empty when nothing by that name exists (an absolute path is kept as it is).
std::string fullPathForFilename(const std::string& filename);

bool isFileExist(const std::string& path);

// The whole file; empty when it cannot be read.
std::vector<unsigned char> getDataFromFile(const std::string& path);

// From the last "." on, lower-cased; empty without a ".".
std::string getFileExtension(const std::string& path);

// The path in the form fopen takes.
std::string getSuitableFOpen(const std::string& path);

}  // namespace engine::ImageFileAccess
