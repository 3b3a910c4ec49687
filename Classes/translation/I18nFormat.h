// Filling translated texts with numbered placeholders.
//
// A placeholder is a printf conversion followed by the 1-based number of its
// argument ("%s1", "%d2", "%.2f1"), so a translation may reorder the arguments
// without the code changing. Values are passed in the order of their numbers,
// with the types printf expects for each conversion; anything that is not a
// numbered placeholder (%%, a plain %d) is copied unchanged, and text put in for
// a placeholder is never scanned again.
#pragma once

#include <string>

namespace I18N {

std::string format(const char* templateText, ...);

// True when formatting `translation` reads no argument beyond those formatting
// `messageId` reads, and each as the same type. The code passes the values its
// message id asks for, so a translation that fails this would read values that
// were never passed, or read them as something else.
bool argumentsFit(const std::string& translation, const std::string& messageId);

}  // namespace I18N
