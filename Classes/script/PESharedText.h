// The storage of a long text that several values hold at once: each of them
// holds the first so many bytes of it. Joining a text to the end of one that
// reaches the end of the storage appends in place, so a program that keeps
// appending to a text copies only what it appends; texts that were held
// before still see their own first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

struct PESharedText {
  explicit PESharedText(std::string made) : text(std::move(made)) {}

  std::string text;
  // The values that hold a part of the text.
  uint32_t holders = 0;
  // The first bytes known to hold no "@", which needs no expansion of
  // literals when the text is joined.
  size_t plainLength = 0;
};
