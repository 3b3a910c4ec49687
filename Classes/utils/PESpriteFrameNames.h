// The names of every frame the application draws from its sprite sheets. The
// sheet generator (tools/assets) reads the names from this list's source and
// the resource tests look each one up in both sheets, so a name used by a
// screen is added here first.
#pragma once

#include <string>
#include <vector>

// Every frame name of the 1x and 2x sheets, sorted, without repeats.
const std::vector<std::string>& getSpriteFrameNames();

// The course colour words, in the order the loading dialog walks its mascots;
// each has its mascot, face, walking, home, course and sample frames.
const std::vector<std::string>& getCourseColourNames();

// The names of the frames that screens fall back from to a translated text when
// a sheet lacks them: pictures of words in one language, which the sheets leave
// out so that every language reads its own text.
const std::vector<std::string>& getTextImageNames();
