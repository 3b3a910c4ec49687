// Functions of a system library opened at their first use instead of linked.
//
// A linked library is loaded before main, with every library it needs in turn,
// on every start, whether the start uses it or not; the first screen shows
// sooner when libraries it never calls are opened by the feature that does.
// A table of functions is a struct deriving from LoadedFunctions with one
// pointer per function and an each() that visits them by name (the macros
// below write both from one list), the label its failures are told under
// (kLabel) and the libraries it is loaded from (libraries()).
#pragma once

#include <string>
#include <type_traits>
#include <vector>

namespace platform {

// What every table of loaded functions tells besides its pointers.
struct LoadedFunctions {
  // False when a library did not open or lacked a function: then every
  // function of the table does nothing and answers zero or null, so code that
  // only releases what it never made stays safe.
  bool loaded = false;
  // Why the table is not loaded ("libfoo.so.1: cannot open shared object
  // file..." or "libfoo.so.1 has no function foo_open"); empty when it is.
  std::string error;
};

// The libraries opened in the order named; a function is looked up in each in
// turn. They stay open for the rest of the process (closing them could run
// their destructors while a pointer into them is still kept).
class SharedLibraries {
 public:
  explicit SharedLibraries(const std::vector<std::string>& names);

  // The first failure: a library that did not open, or the first function
  // that was not found; empty while everything was found.
  const std::string& error() const { return error_; }

  template <typename Function>
  bool find(const char* name, Function& function) {
    void* found = lookUp(name);
    if (found != nullptr) function = reinterpret_cast<Function>(found);
    return found != nullptr;
  }

 private:
  void* lookUp(const char* name);

  std::vector<std::string> names_;
  std::vector<void*> handles_;
  std::string error_;
};

template <typename Result, typename... Arguments>
Result answerNothing(Arguments...) {
  if constexpr (!std::is_void_v<Result>) return Result{};
}

template <typename Result, typename... Arguments>
Result answerNothingVariadic(Arguments..., ...) {
  if constexpr (!std::is_void_v<Result>) return Result{};
}

template <typename Result, typename... Arguments>
void setNothing(Result (*&function)(Arguments...)) {
  function = &answerNothing<Result, Arguments...>;
}

template <typename Result, typename... Arguments>
void setNothing(Result (*&function)(Arguments..., ...)) {
  function = &answerNothingVariadic<Result, Arguments...>;
}

// Fills a table from the libraries: every function found, or all of them
// doing nothing and the error saying why.
template <typename Functions>
Functions loadFunctions(const std::vector<std::string>& libraries) {
  Functions functions;
  SharedLibraries opened(libraries);
  bool complete = opened.error().empty();
  functions.each(
      [&](const char* name, auto& function) { complete = complete && opened.find(name, function); });
  if (complete) {
    functions.loaded = true;
    return functions;
  }
  functions.error = opened.error();
  functions.each([](const char*, auto& function) { setNothing(function); });
  return functions;
}

// Tells on the error stream that a table could not be loaded, and why.
void reportUnloaded(const char* label, const LoadedFunctions& functions);

// The process's one table of the kind, loaded at the first call from any
// thread from the libraries the table names (Functions::libraries()); a
// failure is told once, under the table's label (Functions::kLabel).
template <typename Functions>
const Functions& loadOnce() {
  static const Functions functions = [] {
    Functions loaded = loadFunctions<Functions>(Functions::libraries());
    reportUnloaded(Functions::kLabel, loaded);
    return loaded;
  }();
  return functions;
}

}  // namespace platform

// One pointer member per function of the list, typed as the library's header
// declares the function, and the each() that visits them. A library whose
// header puts its functions in a namespace writes its own pointers and uses
// HALCY_LIBRARY_EACH alone.
#define HALCY_LIBRARY_POINTER_(name) decltype(&::name) name = nullptr;
#define HALCY_LIBRARY_VISIT_(name) visit(#name, name);
#define HALCY_LIBRARY_EACH(LIST) \
  template <typename Visit>      \
  void each(Visit&& visit) {     \
    LIST(HALCY_LIBRARY_VISIT_)   \
  }
#define HALCY_LIBRARY_FUNCTIONS(LIST) LIST(HALCY_LIBRARY_POINTER_) HALCY_LIBRARY_EACH(LIST)
