// Image files made at test time from known pixels, with ImageMagick's
// convert, so no binary fixtures live in the tree and the encoder is not ours.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"

namespace enginetest {

using Bytes = std::vector<unsigned char>;

inline void writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void runConvert(const std::string& arguments) {
  const std::string command = "convert " + arguments + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Encodes raw pixels ("rgba", "rgb" or "gray" layout, 8 bits a channel) into
// folder/name; output names the encoder, e.g. "PNG32:" or "PNG8:".
inline std::string makeImageFile(const std::string& folder, const std::string& name, const Bytes& pixels,
                                 int width, int height, const std::string& layout, const std::string& output,
                                 const std::string& options = "") {
  const std::string raw = folder + name + ".raw";
  writeBytes(raw, pixels);
  const std::string path = folder + name;
  runConvert("-size " + std::to_string(width) + "x" + std::to_string(height) + " -depth 8 " + layout + ":'" +
             raw + "' " + options + " " + output + "'" + path + "'");
  return path;
}

// The pixels of any image file as straight 8-bit RGBA, read by convert.
inline Bytes decodeWithConvert(const std::string& path) {
  const std::string raw = path + ".check.rgba";
  runConvert("'" + path + "' -depth 8 rgba:'" + raw + "'");
  return readBytes(raw);
}

}  // namespace enginetest
