// The calling convention of built-in functions and the table that holds them.
//
// Every built-in a program can call by a name beginning with "@" is one of
// these functions. Groups of built-ins live in their own classes, each with a
// static `registerAll` that adds its names to the table; the processor fills
// the table once at start-up.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "interpreter/PEPlanValidity.h"

class PEProcessor;
class PEProcessorStackState;
class PEValue;

// Argument n is args[n - 1]; a null entry means no value. The answer is the
// call's result, or null for no value.
//
// Most built-ins are plain functions: those are kept as a pointer too and
// called through it, and the pointer tells the interpreter which function an
// entry holds without asking the wrapper. Any other callable (one made with
// captured settings, a test's probe) is called through the wrapper.
class PEBuiltinFunction {
 public:
  using Pointer = PEValue* (*)(PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*);

  PEBuiltinFunction() = default;
  PEBuiltinFunction(std::nullptr_t) {}
  // Every entry made, replaced or let go of may change what a name stands
  // for while the table keeps its size: the fused plans, which call the
  // functions they found directly, are checked again. Entries change only as
  // the table is filled and as tests put probes in.
  PEBuiltinFunction(const PEBuiltinFunction& other) : _pointer(other._pointer), _callable(other._callable) {
    PEPlanValidity::changed();
  }
  PEBuiltinFunction(PEBuiltinFunction&& other) noexcept
      : _pointer(other._pointer), _callable(std::move(other._callable)) {
    PEPlanValidity::changed();
  }
  PEBuiltinFunction& operator=(const PEBuiltinFunction& other) {
    _pointer = other._pointer;
    _callable = other._callable;
    PEPlanValidity::changed();
    return *this;
  }
  PEBuiltinFunction& operator=(PEBuiltinFunction&& other) noexcept {
    _pointer = other._pointer;
    _callable = std::move(other._callable);
    PEPlanValidity::changed();
    return *this;
  }
  ~PEBuiltinFunction() { PEPlanValidity::changed(); }
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, PEBuiltinFunction> &&
                                              std::is_invocable_r_v<PEValue*, std::decay_t<F>&, PEProcessor*,
                                                                    const std::string&, std::vector<PEValue*>&,
                                                                    PEProcessorStackState*>>>
  PEBuiltinFunction(F&& function) : _pointer(pointerOf(function)), _callable(std::forward<F>(function)) {
    PEPlanValidity::changed();
  }

  PEValue* operator()(PEProcessor* processor, const std::string& name, std::vector<PEValue*>& args,
                      PEProcessorStackState* frame) const {
    return _pointer ? _pointer(processor, name, args, frame) : _callable(processor, name, args, frame);
  }
  explicit operator bool() const { return static_cast<bool>(_callable); }
  // The plain function the entry holds, or null for any other callable.
  Pointer pointer() const { return _pointer; }

 private:
  template <class F>
  static Pointer pointerOf(const F& function) {
    if constexpr (std::is_convertible_v<const F&, Pointer>) {
      return static_cast<Pointer>(function);
    } else {
      return nullptr;
    }
  }

  Pointer _pointer = nullptr;
  std::function<PEValue*(PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*)> _callable;
};

using PEBuiltinTable = std::unordered_map<std::string, PEBuiltinFunction>;
