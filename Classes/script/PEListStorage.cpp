#include "script/PEListStorage.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Kept {
  // Each holds a text whose characters lie inside it.
  std::vector<picojson::value> texts;
  // Each holds a longer text with storage of its own, and how many bytes
  // that storage comes to altogether.
  std::vector<picojson::value> longTexts;
  size_t longTextBytes = 0;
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

// Takes the kept value into the copy of the text when its storage holds it.
bool takeKept(std::vector<picojson::value>& kept, const std::string& text, picojson::value& copy) {
  if (kept.empty() || kept.back().get<std::string>().capacity() < text.size()) return false;
  copy = std::move(kept.back());
  kept.pop_back();
  // Fits the kept text's own storage: nothing is allocated.
  copy.get<std::string>() = text;
  return true;
}

void halveLongTexts(Kept& storage) {
  storage.longTexts.resize(storage.longTexts.size() / 2);
  if (storage.longTexts.empty()) storage.longTexts.shrink_to_fit();
  storage.longTextBytes = 0;
  for (const picojson::value& text : storage.longTexts) storage.longTextBytes += text.get<std::string>().capacity();
}

}  // namespace

picojson::value PEListStorage::copyElement(const picojson::value& element) {
  if (!element.is<std::string>()) return element;
  const std::string& text = element.get<std::string>();
  Kept& storage = kept();
  picojson::value copy;
  if (!takeKept(text.size() > kInlineTextLength ? storage.longTexts : storage.texts, text, copy)) return element;
  if (text.size() > kInlineTextLength) storage.longTextBytes -= copy.get<std::string>().capacity();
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
    if (!element.is<std::string>()) continue;
    if (isInlineText(element)) {
      if (storage.texts.size() < kTextCapacity) storage.texts.push_back(std::move(element));
      continue;
    }
    const size_t bytes = element.get<std::string>().capacity();
    if (storage.longTextBytes + bytes > kLongTextBytes) continue;
    storage.longTextBytes += bytes;
    storage.longTexts.push_back(std::move(element));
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
  halveLongTexts(storage);
  picojson::array().swap(storage.elements);
}

void PEListStorage::giveBackAll() {
  Kept& storage = kept();
  std::vector<picojson::value>().swap(storage.texts);
  std::vector<picojson::value>().swap(storage.longTexts);
  storage.longTextBytes = 0;
  picojson::array().swap(storage.elements);
  storage.taken = false;
  storage.untakenTrims = 0;
}

size_t PEListStorage::keptTextCount() { return kept().texts.size(); }

size_t PEListStorage::keptLongTextBytes() { return kept().longTextBytes; }

size_t PEListStorage::keptElementCapacity() { return kept().elements.capacity(); }
