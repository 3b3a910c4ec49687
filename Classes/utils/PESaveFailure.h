// What a child is told when a work, a list or a title could not be written:
// "Could not save:" and the reason, in words a family can act on where the
// system's error is a common one (a full disk, a folder that cannot be
// written). Workers name the reason; the main thread translates it.
#pragma once

#include <string>

// The reason of a failed write, as an untranslated text: a known error gets
// one of our own texts, any other the system's description of it.
std::string saveFailureReason(int error);

// "Could not save: <reason>", translated (main thread only).
std::string saveFailureMessage(const std::string& reason);
