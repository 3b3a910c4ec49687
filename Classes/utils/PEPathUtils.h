// File names and paths, with '/' as the separator.
#pragma once

#include <filesystem>
#include <string>

// Everything before the last '/'; "" when there is none.
std::string getDirectoryName(const std::string& path);

// The part after the last '/' of a path or of a URL's path (still
// percent-encoded, without query or fragment), without `suffix` when it ends
// with it; "" for a path ending in '/'.
std::string getFileName(const std::string& path, const std::string& suffix = "");

// From the last '.' of the file name to its end ("" when there is no '.').
std::string getFileExtension(const std::string& path);

// The name without the characters that are not allowed in file names here or
// on the other desktops projects travel to.
std::string sanitizeFileName(const std::string& name);

std::string toForwardSlashes(const std::string& path);
std::string toBackslashes(const std::string& path);

// Whether `path` is `root` or lies below it, component by component; both are
// taken as given, so callers resolve links first.
bool isPathInside(const std::filesystem::path& root, const std::filesystem::path& path);

// Whether a name taken from a file or a program stays inside the folder it is
// joined to: not empty, not absolute and without ".." components.
bool isRelativePathInside(const std::string& name);
