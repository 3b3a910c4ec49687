// The message a second launch sends to the running instance: the URLs and files
// it was opened with, in order.
//
// Each item is a 4-byte big-endian length and that many bytes; an item of length
// zero ends the message. The reader takes the bytes in any pieces and refuses
// anything that is not such a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class HandOverReader {
 public:
  // Limits no real launch comes near: a long URL, and more items than a shell
  // command line would hold in practice.
  static constexpr std::uint32_t kLongestItem = 64 * 1024;
  static constexpr std::size_t kMostItems = 1024;

  enum class State { Reading, Complete, Failed };

  // The bytes of a message carrying the items; empty items are left out, since an
  // empty item would end the message early.
  static std::string encode(const std::vector<std::string>& items);

  // Takes the next bytes. Once Complete or Failed, further bytes fail the message.
  State feed(const char* bytes, std::size_t size);

  State state() const { return _state; }

  // The items read so far; the whole list once Complete.
  const std::vector<std::string>& items() const { return _items; }

 private:
  State _state = State::Reading;
  std::string _pending;
  std::vector<std::string> _items;
};

}  // namespace platform
