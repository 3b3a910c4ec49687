/*
 * Implements minizip's file callbacks over a memory block, with ZipMemorySource as both the opaque
 * pointer and the stream. Reads and seeks share its offset, which they keep at or below size; the
 * subtractions in both depend on that.
 */
#include "engine/base/ZipMemorySource.h"

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

ZipMemorySource* sourceOf(voidpf opaque) { return static_cast<ZipMemorySource*>(opaque); }

// Modes other than plain reading are refused; opening rewinds to the start.
voidpf ZCALLBACK openMemory(voidpf opaque, const void* /*name*/, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
    return nullptr;
  }
  sourceOf(opaque)->offset = 0;
  return opaque;
}

uLong ZCALLBACK readMemory(voidpf opaque, voidpf /*stream*/, void* buffer, uLong size) {
  // With size 100 and offset 90, a request for 20 bytes copies 10 and returns 10.
  ZipMemorySource* source = sourceOf(opaque);
  const uint64_t left = source->size - source->offset;
  const uLong count = size < left ? size : static_cast<uLong>(left);
  std::memcpy(buffer, source->base + source->offset, count);
  source->offset += count;
  return count;
}

uLong ZCALLBACK writeMemory(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK tellMemory(voidpf opaque, voidpf /*stream*/) { return sourceOf(opaque)->offset; }

long ZCALLBACK seekMemory(voidpf opaque, voidpf /*stream*/, ZPOS64_T offset, int origin) {
  ZipMemorySource* source = sourceOf(opaque);
  uint64_t from = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      from = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      from = source->offset;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      from = source->size;
      break;
    default:
      return -1;
  }
  // Positions past the end would make later reads copy from outside the buffer.
  if (offset > source->size - from) {
    return -1;
  }
  source->offset = from + offset;
  return 0;
}

// Nothing is freed, because the source and its buffer belong to others.
int ZCALLBACK closeMemory(voidpf, voidpf) { return 0; }

int ZCALLBACK errorMemory(voidpf, voidpf) { return 0; }

}  // namespace

zlib_filefunc64_def makeMemoryFileFunctions(ZipMemorySource* source) {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = openMemory;
  functions.zread_file = readMemory;
  functions.zwrite_file = writeMemory;
  functions.ztell64_file = tellMemory;
  functions.zseek64_file = seekMemory;
  functions.zclose_file = closeMemory;
  functions.zerror_file = errorMemory;
  functions.opaque = source;
  return functions;
}

}  // namespace engine
