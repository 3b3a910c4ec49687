// The storage of lists that ended, kept for the lists made next. A JSON
// payload holds each text element on the heap, so a program that fills a list
// with texts would ask the allocator once per element (twice for a text too
// long to hold its characters inside), and its list's element storage again
// at every doubling. When a value holding a list lets go of it, its texts
// (the longer ones up to a bound in bytes) and its element storage are kept
// here; appending to a list takes them instead of new memory. What lies unused while drains pass is
// handed back by halves, so what is kept idle falls to nothing once programs
// stop using lists.
#pragma once

#include <picojson.h>

#include <cstddef>

class PEListStorage {
 public:
  // Texts kept at most; the idle memory stays bounded.
  static constexpr size_t kTextCapacity = size_t{1} << 17;
  // The most bytes the kept longer texts' storage may come to.
  static constexpr size_t kLongTextBytes = size_t{4} << 20;
  // The most elements a kept element storage may hold.
  static constexpr size_t kElementCapacity = size_t{1} << 17;
  // Drains over which nothing may be taken before half of the kept texts, and
  // the element storage, are given back: about a second of frames, so that a
  // program run again soon after it ended (or a list made again between
  // loops) finds what the last one left, while a stopped program's lists are
  // given back within seconds.
  static constexpr int kTrimsPerGiveBack = 60;

  // A copy of the element for appending to a list: a text takes a kept text
  // instead of new storage, a longer one the last kept longer text when that
  // one's storage holds it.
  static picojson::value copyElement(const picojson::value& element);
  // Makes room in the list for one more element, from the kept element storage
  // when it holds more than the list's own; otherwise the list grows by itself
  // when appended to.
  static void reserveOneMore(picojson::array& elements) {
    if (elements.size() == elements.capacity()) growFromKept(elements);
  }
  // Keeps the texts of the list, as far as there is room, and its element
  // storage when it is larger than the one kept; the list is left empty.
  static void keepFrom(picojson::array& elements);
  // Called by every drain; see kTrimsPerGiveBack.
  static void trim();
  // Gives back everything kept and starts counting drains afresh.
  static void giveBackAll();
  // The short texts kept, and the bytes of the longer ones'.
  static size_t keptTextCount();
  static size_t keptLongTextBytes();
  // The elements the kept element storage can hold, 0 for none.
  static size_t keptElementCapacity();

 private:
  static void growFromKept(picojson::array& elements);
};
