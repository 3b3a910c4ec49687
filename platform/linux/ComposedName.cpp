// Names in Unicode composed form, over ICU's normalizer.
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "platform/Platform.h"

namespace platform {
namespace {

// Looked up once. The static's guard also orders the lookup before every use
// on any thread, which ICU's own one-time set-up does not show to the thread
// sanitizer.
const icu::Normalizer2* nfcNormalizer() {
  static const icu::Normalizer2* const normalizer = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* made = icu::Normalizer2::getNFCInstance(status);
    return U_FAILURE(status) ? nullptr : made;
  }();
  return normalizer;
}

}  // namespace

// Names written by other programs may be decomposed (as macOS stores them);
// the application compares names composed.
std::string composedName(const std::string& name) {
  const icu::Normalizer2* nfc = nfcNormalizer();
  if (nfc == nullptr) return name;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
  // A name that is no UTF-8 is kept as its bytes, so it still names its file.
  std::string roundTrip;
  if (text.toUTF8String(roundTrip) != name) return name;
  if (nfc->isNormalized(text, status) && U_SUCCESS(status)) return name;
  status = U_ZERO_ERROR;
  icu::UnicodeString normal = nfc->normalize(text, status);
  if (U_FAILURE(status)) return name;
  std::string result;
  normal.toUTF8String(result);
  return result;
}

}  // namespace platform
