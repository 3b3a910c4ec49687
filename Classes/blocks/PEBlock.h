// A block of a program.
//
// Stand-in: the listener registry only keeps block addresses and compares them,
// so nothing more is needed until the blocks code replaces it.
#pragma once

class PEBlock {
 public:
  PEBlock() = default;
  virtual ~PEBlock() = default;

  PEBlock(const PEBlock&) = delete;
  PEBlock& operator=(const PEBlock&) = delete;
};
