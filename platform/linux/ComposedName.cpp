// Names in Unicode composed form, over ICU's normalizer.
#include <vector>

#include "platform/Icu.h"
#include "platform/Platform.h"

namespace platform {
namespace {

// Looked up once. The static's guard also orders the lookup before every use
// on any thread, which ICU's own one-time set-up does not show to the thread
// sanitizer.
const UNormalizer2* nfcNormalizer() {
  static const UNormalizer2* const normalizer = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* made = icuFunctions().unorm2_getNFCInstance(&status);
    return U_FAILURE(status) ? nullptr : made;
  }();
  return normalizer;
}

}  // namespace

// Names written by other programs may be decomposed (as macOS stores them);
// the application compares names composed. Without ICU names stay as they are.
std::string composedName(const std::string& name) {
  const IcuFunctions& icu = icuFunctions();
  const UNormalizer2* nfc = nfcNormalizer();
  if (nfc == nullptr || name.empty()) return name;
  // A name that is no UTF-8 is kept as its bytes, so it still names its file:
  // the strict conversion refuses it.
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  const auto size = static_cast<int32_t>(name.size());
  icu.u_strFromUTF8(nullptr, 0, &length, name.data(), size, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return name;
  std::vector<UChar> text(static_cast<size_t>(length));
  status = U_ZERO_ERROR;
  icu.u_strFromUTF8(text.data(), length, &length, name.data(), size, &status);
  if (U_FAILURE(status)) return name;
  if (icu.unorm2_isNormalized(nfc, text.data(), length, &status) && U_SUCCESS(status)) return name;

  status = U_ZERO_ERROR;
  const int32_t normalLength = icu.unorm2_normalize(nfc, text.data(), length, nullptr, 0, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return name;
  std::vector<UChar> normal(static_cast<size_t>(normalLength));
  status = U_ZERO_ERROR;
  icu.unorm2_normalize(nfc, text.data(), length, normal.data(), normalLength, &status);
  if (U_FAILURE(status)) return name;

  int32_t resultLength = 0;
  status = U_ZERO_ERROR;
  icu.u_strToUTF8(nullptr, 0, &resultLength, normal.data(), normalLength, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return name;
  std::string result(static_cast<size_t>(resultLength), '\0');
  status = U_ZERO_ERROR;
  icu.u_strToUTF8(result.data(), resultLength, &resultLength, normal.data(), normalLength, &status);
  return U_FAILURE(status) ? name : result;
}

}  // namespace platform
