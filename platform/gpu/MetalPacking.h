// Size and alignment of uniform types in a Metal shader's argument struct.
//
// Metal lays out float 4, float2 8, float3 and float4 16, float3x3 48 and float4x4 64
// bytes; an array element takes its type's size, and a struct's size is rounded up to
// its widest alignment. Integers and booleans (four bytes here) follow the float rules.
#pragma once

#include <cstddef>

namespace mtl {

struct MetalLayout {
  size_t size = 0;
  size_t alignment = 0;
};

// vectorSize components (rows of a matrix), columns 1 for scalars and vectors,
// arraySize 0 when not an array.
MetalLayout metalLayout(int vectorSize, int columns, int arraySize);

inline size_t alignUp(size_t value, size_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace mtl
