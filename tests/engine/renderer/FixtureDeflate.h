// Compresses fixture bytes with zlib: window bits 15 give a zlib stream,
// 15 + 16 a gzip one and -15 raw deflate data (as zip entries hold it).
#pragma once

#include <zlib.h>

#include <string>
#include <vector>

namespace halcytest {

inline std::vector<unsigned char> deflateBytes(const unsigned char* input, size_t size, int windowBits) {
  z_stream stream{};
  deflateInit2(&stream, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::vector<unsigned char> out(deflateBound(&stream, size) + 32);
  stream.next_in = const_cast<unsigned char*>(input);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

inline std::vector<unsigned char> deflateBytes(const std::vector<unsigned char>& input, int windowBits) {
  return deflateBytes(input.data(), input.size(), windowBits);
}

inline std::vector<unsigned char> deflateBytes(const std::string& input, int windowBits) {
  return deflateBytes(reinterpret_cast<const unsigned char*>(input.data()), input.size(), windowBits);
}

}  // namespace halcytest
