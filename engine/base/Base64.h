// Base64 (RFC 4648 alphabet, no line breaks) over C heap blocks: the caller owns
// every returned block and frees it with free().
#pragma once

namespace engine {

// Decodes, skipping every byte that is neither a digit nor "="; the first "=" ends
// the text. Returns the number of bytes written to *out (not zero-terminated). A text
// that ends with a single digit before "=" is an error: *out is null and 0 is returned.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

// Encodes into a new zero-terminated text and returns its length without the zero.
int base64Encode(const unsigned char* in, unsigned int inLength, char** out);

}  // namespace engine
