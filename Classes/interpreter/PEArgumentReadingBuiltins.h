// The built-ins whose every effect the interpreter knows, noted at their
// registration, in two kinds.
//
// Readers only read their arguments while they run and keep none of them:
// the operators and the reads of a list, which change nothing, and the
// assignments, which write their target through the instance or in place,
// as the append to a list does with a copy of what it appends. A scalar
// variable read into the argument list of one of these is handed over as the
// variable itself, with no copy, since nothing can tell the two apart (the
// frame still makes the copy should the variable change before the call).
// Any other built-in gets copies.
//
// Plain built-ins may besides keep what they are given (a list put into
// another) and change variables and lists, but do nothing else: they start
// and end no processor, wait on nothing, pause nothing, take no sprite off
// the stage and add none, show no dialog, call back into no script or
// handler, and look at and change no frame but the one they are called
// with. Nothing outside the processor can tell whether the steps around a
// call of either kind were taken one by one or at once, so both are taken
// into fused plans; a plain one still gets copies.
//
// The functions are noted, not their names: a probe or a replacement
// registered under one of these names is another function, of neither kind.
//
// A reader may come with a second function that computes the same and hands
// its result over: a fresh result comes held once by the caller and is not
// put into the autorelease set, which a fused plan would only take it back
// from at once. Only a plan calls it, and only while the table's entry holds
// the first function; everything else calls the first, whose results stay
// autoreleased.
//
// An operator of two operands may come with a third function besides, which
// computes what the second hands over from the two operands as they lie,
// without a list of arguments: a plan of such operators over literals and
// locals reads its leaves where they are and keeps no records.
// A reader of one operand (a list's length) may come with such a function
// too, called with its operand and null; a list's element is read by one of
// two (the list and the index).
// A comparison, an equality or a logical operator may come with a fourth,
// which answers the truth of that result without making it, for an if or a
// loop whose condition is such a plan.
#pragma once

#include <string>
#include <vector>

#include "interpreter/PEBuiltinFunction.h"

class PEValue;

class PEArgumentReadingBuiltins {
 public:
  using Pointer = PEBuiltinFunction::Pointer;
  // Two operands, both there, to the result handed over (or null for none);
  // for a reader of one operand, the operand and null.
  using Operands = PEValue* (*)(const PEValue*, const PEValue*);
  // Two operands, both there, to the truth of what `Operands` would give,
  // without the value: what an if or a loop asks of a comparison.
  using Truth = bool (*)(const PEValue*, const PEValue*);

  // Notes the function as one that only reads its arguments and gives it back,
  // for the registration of its name.
  static Pointer reader(Pointer function);
  // The same, with the function that hands its result over.
  static Pointer reader(Pointer function, Pointer handing);
  // The same, with the function of two operands.
  static Pointer reader(Pointer function, Pointer handing, Operands operands);
  // The same, with the function of the truth of two operands.
  static Pointer reader(Pointer function, Pointer handing, Operands operands, Truth truth);
  // The same for a reader of one operand, its function of operands called
  // with that operand and null.
  static Pointer readerOfOne(Pointer function, Pointer handing, Operands operands);
  // Notes the function as a reader that writes a variable through the
  // instance or in place (an assignment) and gives it back.
  static Pointer assignment(Pointer function);
  // Notes the function as a plain one and gives it back.
  static Pointer plain(Pointer function);
  // Whether the noted function is a reader that changes no variable (an
  // operator): a variable read before its call still holds what was read
  // after it. False for null.
  static bool changesNothing(Pointer fusable);
  // The noted reader the table's entry holds, or null.
  static Pointer find(const PEBuiltinFunction& function);
  // The noted function of either kind the table's entry holds, or null.
  static Pointer findFusable(const PEBuiltinFunction& function);
  // The function that hands its result over, noted with `fusable` (one found
  // by `findFusable`), or null.
  static Pointer findHanding(Pointer fusable);
  // The function of two operands noted with `fusable`, or null.
  static Operands findOperands(Pointer fusable);
  // How many operands the function of operands noted with `fusable` takes:
  // 1 or 2.
  static int findArity(Pointer fusable);
  // The function of the truth of two operands noted with `fusable`, or null.
  static Truth findTruth(Pointer fusable);
  // Whether the entry still holds `reader`, one found by `find` (or
  // `findFusable`) earlier; false for null.
  static bool stillHolds(const PEBuiltinFunction& function, Pointer reader) {
    return reader != nullptr && function.pointer() == reader;
  }
};
