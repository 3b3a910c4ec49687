#include "interpreter/builtins/PEArrayBuiltins.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "interpreter/PEArgumentReadingBuiltins.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEListStorage.h"
#include "script/PEValue.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"
#include "utils/PERandom.h"

namespace {

using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;
using A = PEBuiltinArguments;
using N = PEArgumentReadingBuiltins;

// Appending stops at this many elements, so no array grows past it.
constexpr size_t kMaxArrayLength = 1048576;

// A fresh value holding an empty array or object, filled in place afterwards
// and then given its text with `finish`, so that the payload is never copied.
template <class Container>
Container& startResult(PEValue*& result) {
  result = PEValue::create();
  result->setJson(picojson::value(Container()));
  return result->getJson().get<Container>();
}

PEValue* finish(PEValue* result) {
  result->updateTextFromJson();
  return result;
}

// The payload of a changeable argument when it is of the kind asked for.
template <class Container>
Container* targetPayload(const Args& args, size_t n, PEValue** owner) {
  PEValue* value = A::target(args, n);
  if (!value) return nullptr;
  // Read once: each read follows the references and asks whether the payload
  // is made yet, at every append.
  picojson::value& payload = value->getJson();
  if (!payload.is<Container>()) return nullptr;
  *owner = value;
  return &payload.get<Container>();
}

const picojson::value& payloadOf(const PEValue* value) {
  static const picojson::value none;
  return value ? value->getJson() : none;
}

// A key read from an array element: numbers as they are written in joined texts.
bool isKey(const picojson::value& element) { return element.is<double>() || element.is<std::string>(); }

std::string keyText(const picojson::value& element) {
  if (element.is<std::string>()) return element.get<std::string>();
  std::string text;
  A::appendNumberText(text, element.get<double>());
  return text;
}

PEValue* array(PEProcessor*, Name, Args& args, Frame*) {
  PEValue* result;
  picojson::array& elements = startResult<picojson::array>(result);
  elements.reserve(args.size());
  for (const PEValue* argument : args) elements.push_back(payloadOf(argument));
  return finish(result);
}

PEValue* dictionary(PEProcessor*, Name, Args& args, Frame*) {
  PEValue* result;
  picojson::object& members = startResult<picojson::object>(result);
  // A last key without its value is left out.
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    members.insert_or_assign(A::read(args, i + 1)->getText(), payloadOf(args[i + 1]));
  }
  return finish(result);
}

// Reads an array of keys and values, of two-element pairs and of objects, in any mix.
void readEntries(const picojson::array& elements, picojson::object& members) {
  size_t at = 0;
  while (at < elements.size()) {
    const picojson::value& element = elements[at];
    if (isKey(element)) {
      // A key in the last place has no value: reading ends there.
      if (at + 1 >= elements.size()) return;
      members.insert_or_assign(keyText(element), elements[at + 1]);
      at += 2;
    } else if (element.is<picojson::array>() && element.get<picojson::array>().size() == 2) {
      const picojson::array& pair = element.get<picojson::array>();
      if (isKey(pair[0])) members.insert_or_assign(keyText(pair[0]), pair[1]);
      at += 1;
    } else if (element.is<picojson::object>()) {
      members = mergeJsonObjects(members, element.get<picojson::object>());
      at += 1;
    } else {
      // Not a key: the element meant as its value goes with it.
      at += 2;
    }
  }
}

PEValue* arrayToDictionary(PEProcessor*, Name, Args& args, Frame*) {
  PEValue* result;
  picojson::object& members = startResult<picojson::object>(result);
  const PEValue* source = A::read(args, 1)->resolve();
  if (source->getKind() == PEValueKind::JSON && source->getJson().is<picojson::array>()) {
    readEntries(source->getJson().get<picojson::array>(), members);
  }
  return finish(result);
}

// The last index a path into a list may name.
constexpr double kLastPathIndex = 1048575;

// The element a number index picks out of a list, when both are what a
// program reading a list of numbers by position gives: null otherwise, for
// the walk along a path to answer.
const picojson::value* elementAtNumberIndex(const PEValue* container, const PEValue* keyValue) {
  const PEValue* key = keyValue->resolve();
  if (key->getKind() != PEValueKind::NUMBER) return nullptr;
  const picojson::value& list = container->getJson();
  const picojson::value& index = key->getJson();
  if (!list.is<picojson::array>() || !index.is<double>()) return nullptr;
  // As a path of one number key reads it: truncated, none past the last
  // index a path may name, and none past the end.
  const double at = std::trunc(index.get<double>());
  const picojson::array& elements = list.get<picojson::array>();
  if (!(at >= 0 && at <= kLastPathIndex && at < static_cast<double>(elements.size()))) return nullptr;
  return &elements[static_cast<size_t>(at)];
}

const picojson::value* elementAtNumberIndex(const Args& args) {
  if (args.size() < 2 || args[0] == nullptr || args[1] == nullptr) return nullptr;
  return elementAtNumberIndex(args[0], args[1]);
}

// The element of a list at an index, or what the path gives. Handed over
// (`kHanded`), a fresh result is held once by the caller and kept out of the
// autorelease set, as an operator's is.
template <bool kHanded>
PEValue* elementOf(const PEValue* container, const PEValue* index, const picojson::value* element) {
  if (element != nullptr && element->is<double>()) [[likely]] {
    if constexpr (kHanded) {
      return PEValue::createHeldFinite(element->get<double>());
    } else {
      return PEValue::createNumber(element->get<double>());
    }
  }
  PEValue* result = container->getAtPath(index);
  if constexpr (kHanded) {
    if (result != nullptr) PEObject::holdOnce(result);
  }
  return result;
}

template <bool kHanded>
PEValue* getValueForKey(PEProcessor*, Name, Args& args, Frame*) {
  return elementOf<kHanded>(A::read(args, 1), A::read(args, 2), elementAtNumberIndex(args));
}

// The list and the index as they lie, both there.
PEValue* elementOfOperands(const PEValue* container, const PEValue* index) {
  return elementOf<true>(container, index, elementAtNumberIndex(container, index));
}

PEValue* setValueForKey(PEProcessor*, Name, Args& args, Frame*) {
  // Only arrays and objects are written into; any other value is left as it is.
  PEValue* container = A::target(args, 1);
  if (container && container->isContainer()) container->setAtPath(A::read(args, 2), A::read(args, 3));
  return nullptr;
}

PEValue* isArray(PEProcessor*, Name, Args& args, Frame*) {
  return A::truth(A::read(args, 1)->getJson().is<picojson::array>());
}

PEValue* isDictionary(PEProcessor*, Name, Args& args, Frame*) {
  return A::truth(A::read(args, 1)->getJson().is<picojson::object>());
}

size_t countOf(const PEValue* container) {
  const picojson::value& payload = container->getJson();
  if (payload.is<picojson::array>()) return payload.get<picojson::array>().size();
  if (payload.is<picojson::object>()) return payload.get<picojson::object>().size();
  return 0;
}

template <bool kHanded>
PEValue* countItems(PEProcessor*, Name, Args& args, Frame*) {
  const double count = static_cast<double>(countOf(A::read(args, 1)));
  if constexpr (kHanded) {
    return PEValue::createHeldFinite(count);
  } else {
    return A::number(count);
  }
}

// The one operand as it lies, there.
PEValue* countOfOperand(const PEValue* container, const PEValue*) {
  return PEValue::createHeldFinite(static_cast<double>(countOf(container)));
}

PEValue* shuffleArray(PEProcessor*, Name, Args& args, Frame*) {
  PEValue* owner;
  picojson::array* elements = targetPayload<picojson::array>(args, 1, &owner);
  if (!elements || elements->size() < 2) return nullptr;
  // Forward Fisher-Yates: each position takes one of the elements not yet placed.
  int n = static_cast<int>(elements->size());
  for (int i = 0; i + 1 < n; ++i) {
    int j = randomInt(0, n - 1 - i);
    if (j != 0) std::swap((*elements)[i], (*elements)[i + j]);
  }
  owner->updateTextFromJson();
  return nullptr;
}

PEValue* pushBackArray(PEProcessor*, Name, Args& args, Frame*) {
  PEValue* owner;
  picojson::array* elements = targetPayload<picojson::array>(args, 2, &owner);
  if (!elements || elements->size() >= kMaxArrayLength) return nullptr;
  const PEValue* item = A::read(args, 1)->resolve();
  if (item->getKind() == PEValueKind::NUMBER) {
    // A number, what a list is filled with most, is appended as it is, without
    // a copy of its payload (which holds the same number).
    PEListStorage::reserveOneMore(*elements);
    elements->emplace_back(item->getNumber());
  } else {
    // Copied before appending: the value may be the array itself.
    picojson::value element = PEListStorage::copyElement(item->getJson());
    PEListStorage::reserveOneMore(*elements);
    elements->push_back(std::move(element));
  }
  owner->updateTextFromJson();
  return nullptr;
}

PEValue* popBackArray(PEProcessor*, Name, Args& args, Frame*) {
  PEValue* owner;
  picojson::array* elements = targetPayload<picojson::array>(args, 1, &owner);
  if (!elements || elements->empty()) return nullptr;
  elements->pop_back();
  owner->updateTextFromJson();
  return nullptr;
}

void appendElementText(std::string& out, const picojson::value& element) {
  if (element.is<double>()) {
    A::appendNumberText(out, element.get<double>());
  } else if (element.is<std::string>()) {
    A::appendDisplayText(out, element.get<std::string>());
  } else {
    out += element.serialize();
  }
}

PEValue* joinArray(PEProcessor*, Name, Args& args, Frame*) {
  const picojson::value& payload = A::read(args, 1)->getJson();
  std::string joined;
  if (payload.is<picojson::array>()) {
    const std::string& separator = A::read(args, 2)->getText();
    bool first = true;
    for (const picojson::value& element : payload.get<picojson::array>()) {
      if (!first) joined += separator;
      first = false;
      appendElementText(joined, element);
    }
  }
  return A::text(joined);
}

// Sorting puts numbers first, then strings, then every other kind.
int sortRank(const picojson::value& element) {
  if (element.is<double>()) return 0;
  if (element.is<std::string>()) return 1;
  return 2;
}

bool ascending(const picojson::value& a, const picojson::value& b) {
  int rankA = sortRank(a);
  int rankB = sortRank(b);
  if (rankA != rankB) return rankA < rankB;
  if (rankA == 0) return a.get<double>() < b.get<double>();
  // Strings compare byte by byte, a prefix first; so do the texts of the rest.
  if (rankA == 1) return a.get<std::string>() < b.get<std::string>();
  return a.serialize() < b.serialize();
}

bool descending(const picojson::value& a, const picojson::value& b) { return ascending(b, a); }

// Strings that are whole integers sort as the numbers they read as, and stay numbers.
void integerStringsToNumbers(picojson::array& elements) {
  for (picojson::value& element : elements) {
    if (!element.is<std::string>()) continue;
    const std::string& text = element.get<std::string>();
    if (!isInteger(text)) continue;
    double number = std::strtod(text.c_str(), nullptr);
    if (std::isfinite(number)) element = picojson::value(number);
  }
}

PEValue* sortArray(PEProcessor*, Name, Args& args, Frame*) {
  const PEValue* orderArgument = A::read(args, 2);
  const std::string* order = &orderArgument->getText();
  if (*order != "asc" && *order != "desc" && orderArgument->getJson().is<std::string>()) {
    order = &orderArgument->getJson().get<std::string>();
  }
  PEValue* owner;
  picojson::array* elements = targetPayload<picojson::array>(args, 1, &owner);
  if (!elements) return nullptr;
  integerStringsToNumbers(*elements);
  if (*order == "asc") std::stable_sort(elements->begin(), elements->end(), ascending);
  if (*order == "desc") std::stable_sort(elements->begin(), elements->end(), descending);
  owner->updateTextFromJson();
  return nullptr;
}

PEValue* keyArrayOfDictionary(PEProcessor*, Name, Args& args, Frame*) {
  PEValue* result;
  picojson::array& keys = startResult<picojson::array>(result);
  const picojson::value& payload = A::read(args, 1)->getJson();
  if (payload.is<picojson::object>()) {
    const picojson::object& members = payload.get<picojson::object>();
    keys.reserve(members.size());
    for (const auto& member : members) keys.emplace_back(member.first);
  }
  return finish(result);
}

PEValue* valueArrayOfDictionary(PEProcessor*, Name, Args& args, Frame*) {
  PEValue* result;
  picojson::array& values = startResult<picojson::array>(result);
  const picojson::value& payload = A::read(args, 1)->getJson();
  if (payload.is<picojson::object>()) {
    const picojson::object& members = payload.get<picojson::object>();
    values.reserve(members.size());
    for (const auto& member : members) values.push_back(member.second);
  }
  return finish(result);
}

}  // namespace

void PEArrayBuiltins::registerAll(PEBuiltinTable& table) {
  A::empty();
  // All plain: they read, copy payloads into fresh values, or change the
  // list or dictionary they are given in place (shuffling draws from the
  // shared generator, as many times whichever way the steps go).
  table.emplace("@array", N::plain(array));
  table.emplace("@dictionary", N::plain(dictionary));
  table.emplace("@array2dictionary", N::plain(arrayToDictionary));
  // A list's element and its length are read, and an element appended as a
  // copy of what it is given: neither keeps an argument, so a scalar read
  // into them is lent as to an operator or an assignment.
  // Both also hand their results over to a fused plan, and are computed
  // from their operands as they lie, as the operators are.
  table.emplace("@getValueForKey", N::reader(getValueForKey<false>, getValueForKey<true>, elementOfOperands));
  table.emplace("@setValueForKey", N::plain(setValueForKey));
  table.emplace("@isArray", N::plain(isArray));
  table.emplace("@isDictionary", N::plain(isDictionary));
  table.emplace("@countItems", N::readerOfOne(countItems<false>, countItems<true>, countOfOperand));
  table.emplace("@shuffleArray", N::plain(shuffleArray));
  table.emplace("@pushBackArray", N::assignment(pushBackArray));
  table.emplace("@popBackArray", N::plain(popBackArray));
  table.emplace("@joinArray", N::plain(joinArray));
  table.emplace("@sortArray", N::plain(sortArray));
  table.emplace("@keyArrayOfDictionary", N::plain(keyArrayOfDictionary));
  table.emplace("@valueArrayOfDictionary", N::plain(valueArrayOfDictionary));
}
