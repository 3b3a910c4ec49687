// The small metadata file of a pose: a JSON object of which only "resource", the
// bundle image that supplies the pose, is ours. Other members are kept as read.
#pragma once

#include <picojson.h>

#include <string>

// The file's text as an object; anything that does not parse as an object
// counts as an empty one.
picojson::object parsePoseMetadata(const std::string& text);

// Whether the object already names a resource (a text, possibly empty).
bool hasStoredPoseResource(const picojson::object& metadata);

// The stored name when it is a text that stays inside the resource folders
// (relative, without ".." parts); "" otherwise, the refusal logged.
std::string storedPoseResource(const picojson::object& metadata);

// Whether a resource name may be used: empty (no resource) or a relative name
// without ".." parts. A refused name is logged.
bool isAcceptedPoseResource(const std::string& name);
