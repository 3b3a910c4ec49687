// The mipmap level lengths of a parsed texture container, for comparing with
// what a fixture holds.
#pragma once

#include <vector>

#include "engine/renderer/ContainerImage.h"

namespace halcytest {

inline std::vector<int> levelLengths(const engine::ContainerImage& image) {
  std::vector<int> lengths;
  for (int i = 0; i < image.numberOfMipmaps; ++i) lengths.push_back(image.mipmaps[i].length);
  return lengths;
}

}  // namespace halcytest
