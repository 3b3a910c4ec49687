// Reading and writing the members of the objects of a project file.
//
// A project file reaches its readers through parseJson, so every scalar is a
// text; a member counts only when it is one, and anything else (missing, an
// object, an array) leaves the field it would set unchanged. Numbers are
// written as JSON numbers, never as NaN or infinity, which the file cannot hold.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <string>

// The member of an object, or null when the value is no object or lacks it.
const picojson::value& projectJsonMember(const picojson::value& object, const std::string& key);
// The member's text, or null when it is missing or not a text.
const std::string* projectJsonText(const picojson::value& object, const std::string& key);
// The decimal prefix of the text as a float; 0 when it does not start with a number.
float projectJsonReal(const std::string& text);
// Both members as reals, only when both are texts; false leaves x and y alone.
bool projectJsonRealPair(const picojson::value& object, const char* keyX, const char* keyY, float* x, float* y);
// A JSON number; a value that is not finite is written as 0.
picojson::value projectJsonNumber(double value);
// The decimal text of an integer, as integer texts are written.
picojson::value projectJsonIntegerText(int64_t value);
