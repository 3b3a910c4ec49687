/*
 * Keeps one process-wide table from a built-in's function pointer to what the interpreter may
 * assume about it. Registration fills it, and each noting method hands the same pointer back so
 * that it can go straight into the built-in table. Lookups start from a table entry (find,
 * findFusable) and pass the pointer found to the others. A function that was not noted gets the
 * cautious answers: null, false, or an arity of 2.
 */
#include "interpreter/PEArgumentReadingBuiltins.h"

#include <cstdint>
#include <unordered_map>

namespace {

using Pointer = PEArgumentReadingBuiltins::Pointer;
using Operands = PEArgumentReadingBuiltins::Operands;

// ASSIGNMENT is kept apart from READER because changesNothing must refuse it, while find accepts
// both and turns away PLAIN.
enum class Kind : uint8_t { READER, ASSIGNMENT, PLAIN };

struct Noted {
  Kind kind;
  Pointer handing;
  Operands operands;
  PEArgumentReadingBuiltins::Truth truth;
  // How many operands `operands` takes.
  int arity;
};

// Made on first use and never deleted, so it does not depend on the order in which static objects
// are built or destroyed.
std::unordered_map<Pointer, Noted>& noted() {
  static auto* functions = new std::unordered_map<Pointer, Noted>();
  return *functions;
}

// Noting a function again replaces its whole record: plain(f) after reader(f, g) also drops g.
Pointer note(Pointer function, Kind kind, Pointer handing = nullptr, Operands operands = nullptr,
             PEArgumentReadingBuiltins::Truth truth = nullptr, int arity = 2) {
  noted()[function] = Noted{kind, handing, operands, truth, arity};
  return function;
}

}  // namespace

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::reader(Pointer function) {
  return note(function, Kind::READER);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::reader(Pointer function, Pointer handing) {
  return note(function, Kind::READER, handing);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::reader(Pointer function, Pointer handing,
                                                                    Operands operands) {
  return note(function, Kind::READER, handing, operands);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::reader(Pointer function, Pointer handing,
                                                                    Operands operands, Truth truth) {
  return note(function, Kind::READER, handing, operands, truth);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::readerOfOne(Pointer function, Pointer handing,
                                                                         Operands operands) {
  return note(function, Kind::READER, handing, operands, nullptr, 1);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::assignment(Pointer function) {
  return note(function, Kind::ASSIGNMENT);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::plain(Pointer function) {
  return note(function, Kind::PLAIN);
}

bool PEArgumentReadingBuiltins::changesNothing(Pointer fusable) {
  if (fusable == nullptr) return false;
  const auto entry = noted().find(fusable);
  return entry != noted().end() && entry->second.kind == Kind::READER;
}

// An entry with a wrapped callable has a null pointer and yields null here, like a function that
// was not noted.
PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::find(const PEBuiltinFunction& function) {
  const auto entry = noted().find(function.pointer());
  return entry != noted().end() && entry->second.kind != Kind::PLAIN ? entry->first : nullptr;
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::findFusable(const PEBuiltinFunction& function) {
  const auto entry = noted().find(function.pointer());
  return entry != noted().end() ? entry->first : nullptr;
}

// Null covers both an unknown function and one noted without a handing version.
PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::findHanding(Pointer fusable) {
  if (fusable == nullptr) return nullptr;
  const auto entry = noted().find(fusable);
  return entry != noted().end() ? entry->second.handing : nullptr;
}

PEArgumentReadingBuiltins::Operands PEArgumentReadingBuiltins::findOperands(Pointer fusable) {
  if (fusable == nullptr) return nullptr;
  const auto entry = noted().find(fusable);
  return entry != noted().end() ? entry->second.operands : nullptr;
}

// 2 is also the answer when no function of operands was noted, so only findOperands tells whether
// there is one.
int PEArgumentReadingBuiltins::findArity(Pointer fusable) {
  if (fusable == nullptr) return 2;
  const auto entry = noted().find(fusable);
  return entry != noted().end() ? entry->second.arity : 2;
}

PEArgumentReadingBuiltins::Truth PEArgumentReadingBuiltins::findTruth(Pointer fusable) {
  if (fusable == nullptr) return nullptr;
  const auto entry = noted().find(fusable);
  return entry != noted().end() ? entry->second.truth : nullptr;
}
