#include "utils/PERandom.h"

#include <algorithm>
#include <random>

namespace {

// Sequences are meant to differ from run to run; the fixed start only matters
// before launch has seeded it.
std::mt19937& generator() {
  static std::mt19937 shared(0);
  return shared;
}

}  // namespace

bool seedRandom() {
  std::random_device device("/dev/urandom");
  generator().seed(device());
  return true;
}

void seedRandom(unsigned int seed) { generator().seed(seed); }

int randomInt(int a, int b) {
  std::uniform_int_distribution<int> distribution(std::min(a, b), std::max(a, b));
  return distribution(generator());
}
