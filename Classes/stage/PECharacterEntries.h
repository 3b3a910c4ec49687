// The pose and sound entries of a character's object in the project file, and
// the time stamps that only a student's writes carry.
#pragma once

#include <picojson.h>

#include <cstdint>

class PECharacter;
class PEPoseImage;
class PESound;

// True while the current user is a student, whose writes carry time stamps.
bool isStudentWriting();
// The stamp, first set to the current time when it is still 0.
int64_t stampOnWrite(int64_t& stamp);
picojson::value poseEntryJson(const PECharacter& character, PEPoseImage* pose, bool stamps);
picojson::value soundEntryJson(PESound* sound, bool stamps);
