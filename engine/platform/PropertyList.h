// Apple property lists read into and written from engine values.
//
// Reading takes the XML and the binary encoding; writing gives the XML encoding,
// version 1.0. The conversions are the engine's own property-list format: the
// readers turn dates and data into null values, integers into their signed 32-bit
// view, XML reals into doubles; the writer refuses nulls and integer-keyed maps.
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// Parses either encoding into `root`; false when the bytes hold no property list.
bool readPropertyList(const char* bytes, size_t size, Value* root);

// The binary encoding ("bplist00") alone; readPropertyList picks it by its header.
bool readBinaryPropertyList(const unsigned char* bytes, size_t size, Value* root);

// The XML document for `root`; false when something in it has no property-list
// form: a null value, an integer-keyed map, or text that is not valid UTF-8.
bool writePropertyListXml(const Value& root, std::string* xml);

}  // namespace engine
