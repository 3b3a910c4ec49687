// ICU's normalizer and UTF-8 conversions, loaded at the first name composed.
//
// Only names read from folders and archives are composed; a start that lists
// none never needs ICU.
#pragma once

#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

#include <string>

#include "platform/SharedLibrary.h"

// ICU's headers rename each C function to carry the library's major version
// (unorm2_normalize is exported as unorm2_normalize_72), so a name is expanded
// before it becomes the text looked up: the exported name of an ICU function.
#define HALCY_ICU_NAME(name) HALCY_ICU_TEXT_(name)
#define HALCY_ICU_TEXT_(name) #name
#define HALCY_ICU_VISIT_(name) visit(HALCY_ICU_NAME(name), name);

// Every ICU function the application calls.
// clang-format off
#define HALCY_ICU_FUNCTIONS(X) \
  X(unorm2_getNFCInstance) X(unorm2_isNormalized) X(unorm2_normalize) X(u_strFromUTF8) X(u_strToUTF8)
// clang-format on

namespace platform {

struct IcuFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "ICU";
  // The major version the headers were written for.
  static std::vector<std::string> libraries() {
    return {"libicuuc.so." + std::to_string(U_ICU_VERSION_MAJOR_NUM)};
  }
  HALCY_ICU_FUNCTIONS(HALCY_LIBRARY_POINTER_)
  template <typename Visit>
  void each(Visit&& visit) {
    HALCY_ICU_FUNCTIONS(HALCY_ICU_VISIT_)
  }
};

// Loads the library at the first call, from any thread.
inline const IcuFunctions& icuFunctions() { return loadOnce<IcuFunctions>(); }

}  // namespace platform
