// Incremental MD5 message digest (RFC 1321): md5Init, any number of md5Append, then
// one md5Finish. The caller owns the state; nothing allocates.
#pragma once

#include <cstdint>

namespace engine {

struct MD5State {
  uint32_t count[2];         // message length in bits, low word first
  uint32_t abcd[4];          // the chaining words A, B, C, D
  unsigned char buffer[64];  // the current, not yet complete block
};

void md5Init(MD5State* state);

// Adds bytes to the message; a count of 0 or less does nothing.
void md5Append(MD5State* state, const unsigned char* bytes, int count);

// Pads the message and writes the 16-byte digest. The state is consumed.
void md5Finish(MD5State* state, unsigned char digest[16]);

}  // namespace engine
