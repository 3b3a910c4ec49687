#include "script/PEListStorage.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Kept {
  // Each holds a text whose characters lie inside it.
  std::vector<picojson::value> texts;
  picojson::array elements;
  // Whether a list took anything since the last drain that counted.
  bool taken = false;
  int untakenTrims = 0;
};

// Lives until the process ends, as the free lists do.
Kept& kept() {
  static auto* made = new Kept();
  return *made;
}

// What an empty text holds without storage of its own.
const size_t kInlineTextLength = std::string().capacity();

bool isInlineText(const picojson::value& element) {
  return element.is<std::string>() && element.get<std::string>().capacity() <= kInlineTextLength;
}

}  // namespace

picojson::value PEListStorage::copyElement(const picojson::value& element) {
  if (!element.is<std::string>()) return element;
  const std::string& text = element.get<std::string>();
  Kept& storage = kept();
  if (text.size() > kInlineTextLength || storage.texts.empty()) return element;
  picojson::value copy = std::move(storage.texts.back());
  storage.texts.pop_back();
  // Fits the kept text's own characters: nothing is allocated.
  copy.get<std::string>() = text;
  storage.taken = true;
  return copy;
}

void PEListStorage::growFromKept(picojson::array& elements) {
  Kept& storage = kept();
  if (storage.elements.capacity() <= elements.size()) return;
  storage.elements.insert(storage.elements.end(), std::make_move_iterator(elements.begin()),
                          std::make_move_iterator(elements.end()));
  elements.swap(storage.elements);
  // The list's own smaller storage goes.
  picojson::array().swap(storage.elements);
  storage.taken = true;
}

void PEListStorage::keepFrom(picojson::array& elements) {
  Kept& storage = kept();
  for (picojson::value& element : elements) {
    if (storage.texts.size() >= kTextCapacity) break;
    if (isInlineText(element)) storage.texts.push_back(std::move(element));
  }
  elements.clear();
  if (elements.capacity() > storage.elements.capacity() && elements.capacity() <= kElementCapacity) {
    storage.elements.swap(elements);
  }
}

void PEListStorage::trim() {
  Kept& storage = kept();
  if (storage.taken) {
    storage.taken = false;
    storage.untakenTrims = 0;
    return;
  }
  if (++storage.untakenTrims < kTrimsPerGiveBack) return;
  storage.untakenTrims = 0;
  storage.texts.resize(storage.texts.size() / 2);
  if (storage.texts.empty()) storage.texts.shrink_to_fit();
  picojson::array().swap(storage.elements);
}

void PEListStorage::giveBackAll() {
  Kept& storage = kept();
  std::vector<picojson::value>().swap(storage.texts);
  picojson::array().swap(storage.elements);
  storage.taken = false;
  storage.untakenTrims = 0;
}

size_t PEListStorage::keptTextCount() { return kept().texts.size(); }

size_t PEListStorage::keptElementCapacity() { return kept().elements.capacity(); }
