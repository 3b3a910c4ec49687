// The calling convention of built-in functions and the table that holds them.
//
// Every built-in a program can call by a name beginning with "@" is one of
// these functions. Groups of built-ins live in their own classes, each with a
// static `registerAll` that adds its names to the table; the processor fills
// the table once at start-up.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class PEProcessor;
class PEProcessorStackState;
class PEValue;

// Argument n is args[n - 1]; a null entry means no value. The answer is the
// call's result, or null for no value.
using PEBuiltinFunction = std::function<PEValue*(PEProcessor* processor, const std::string& name,
                                                 std::vector<PEValue*>& args,
                                                 PEProcessorStackState* frame)>;

using PEBuiltinTable = std::unordered_map<std::string, PEBuiltinFunction>;
