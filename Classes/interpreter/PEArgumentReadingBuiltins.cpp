#include "interpreter/PEArgumentReadingBuiltins.h"

#include <cstdint>
#include <unordered_map>

namespace {

using Pointer = PEArgumentReadingBuiltins::Pointer;

enum class Kind : uint8_t { READER, PLAIN };

struct Noted {
  Kind kind;
  Pointer handing;
};

std::unordered_map<Pointer, Noted>& noted() {
  static auto* functions = new std::unordered_map<Pointer, Noted>();
  return *functions;
}

Pointer note(Pointer function, Kind kind, Pointer handing = nullptr) {
  noted()[function] = Noted{kind, handing};
  return function;
}

}  // namespace

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::reader(Pointer function) {
  return note(function, Kind::READER);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::reader(Pointer function, Pointer handing) {
  return note(function, Kind::READER, handing);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::plain(Pointer function) {
  return note(function, Kind::PLAIN);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::find(const PEBuiltinFunction& function) {
  const auto entry = noted().find(function.pointer());
  return entry != noted().end() && entry->second.kind == Kind::READER ? entry->first : nullptr;
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::findFusable(const PEBuiltinFunction& function) {
  const auto entry = noted().find(function.pointer());
  return entry != noted().end() ? entry->first : nullptr;
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::findHanding(Pointer fusable) {
  if (fusable == nullptr) return nullptr;
  const auto entry = noted().find(fusable);
  return entry != noted().end() ? entry->second.handing : nullptr;
}
