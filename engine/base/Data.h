// An owned block of bytes from the C heap and its length. Moves and fastSet hand the
// block over without copying; copies get bytes of their own.
#pragma once

#include <cstdint>

namespace engine {

class Data {
 public:
  // A process-wide empty buffer for "not found" answers; never modified.
  static const Data Null;

  Data() = default;
  Data(const Data& other);
  Data(Data&& other) noexcept;
  ~Data();

  // Copying an empty buffer empties the target, so that a copy always equals its source.
  Data& operator=(const Data& other);
  Data& operator=(Data&& other) noexcept;

  unsigned char* getBytes() const { return _bytes; }
  int64_t getSize() const { return _size; }
  bool isNull() const { return _bytes == nullptr || _size == 0; }

  // Copies size bytes in and returns the new size; a size of 0 or less changes nothing
  // and returns 0. bytes must not be null.
  int64_t copy(const unsigned char* bytes, int64_t size);

  // Takes a malloc'ed block as it is. Call it on an empty buffer: bytes already held
  // are not freed.
  void fastSet(unsigned char* bytes, int64_t size);

  void clear();

  // Hands the block to the caller, who frees it with free(); the buffer becomes empty.
  unsigned char* takeBuffer(int64_t* size);

 private:
  void move(Data& other);

  unsigned char* _bytes = nullptr;
  int64_t _size = 0;
};

}  // namespace engine
