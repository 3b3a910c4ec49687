// I18N::format with a fuzzed template and fuzzed arguments. The arguments are
// the ones a template that fits the message id "%s1 %d2 %f3 %lld4 %ls5 %c6"
// asks for; only templates whose conversions fit it are formatted, as catalogues
// keep only such translations.
#include <cstdint>
#include <cstring>
#include <string>

#include "translation/I18nFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first bytes give the argument values, the rest is the template.
  if (size < 10) return 0;
  int32_t number = 0;
  std::memcpy(&number, data, sizeof(number));
  double real = static_cast<double>(number) / static_cast<double>(data[4] | 1);
  const std::string text(reinterpret_cast<const char*>(data + 6), data[5] % 5);
  const std::wstring wide(text.begin(), text.end());
  const std::string templateText(reinterpret_cast<const char*>(data + 10), size - 10);
  static const char* const kMessageId = "%s1 %d2 %f3 %lld4 %ls5 %c6";
  I18N::argumentsFit(templateText, templateText);
  if (!I18N::argumentsFit(templateText, kMessageId)) return 0;
  I18N::format(templateText.c_str(), text.c_str(), number, real, static_cast<long long>(number) << 20,
               wide.c_str(), static_cast<int>(data[4]));
  return 0;
}
