// The placeholder scanner is a POSIX extended regular expression (leftmost,
// longest); each argument is rendered by printf into one reused buffer.
#include "translation/I18nFormat.h"

#include <regex.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace I18N {
namespace {

// Inside a bracket expression a backslash stands for itself.
constexpr const char kConversionPattern[] =
    R"(%(\-*)([\+\# 0]*)([0-9]*)(\.?[0-9]*)([jztL]?|[hl]{0,2})([csdioxXufFeEaAgGp]))";
constexpr const char kNumberPattern[] = "([0-9]+)";

enum Group { kWhole = 0, kModifier = 5, kConversion = 6, kNumber = 7, kGroupCount = 8 };

// Each rendering holds at most this many characters, plus the terminating NUL.
constexpr size_t kRenderBufferSize = 102400;
constexpr size_t kRenderLimit = 102396;

struct Placeholder {
  size_t start = 0;  // where it stands in the template
  size_t end = 0;
  std::string spec;  // the placeholder without its number
  std::string modifier;
  char conversion = 0;
  std::string numberText;
  int index = -1;
};

const regex_t& placeholderPattern() {
  static const regex_t* compiled = [] {
    static regex_t pattern;
    std::string text = std::string(kConversionPattern) + kNumberPattern;
    regcomp(&pattern, text.c_str(), REG_EXTENDED);
    return &pattern;
  }();
  return *compiled;
}

// Like atoi, without its undefined behaviour for numbers too large for an int.
int indexOf(std::string_view digits) {
  int64_t value = 0;
  for (char digit : digits) value = std::min<int64_t>(value * 10 + (digit - '0'), INT32_MAX);
  return static_cast<int>(value) - 1;
}

Placeholder placeholderAt(const std::string& text, size_t at, const regmatch_t* groups) {
  auto part = [&](int group) {
    return text.substr(at + groups[group].rm_so,
                       static_cast<size_t>(groups[group].rm_eo - groups[group].rm_so));
  };
  Placeholder placeholder;
  placeholder.start = at + static_cast<size_t>(groups[kWhole].rm_so);
  placeholder.end = at + static_cast<size_t>(groups[kWhole].rm_eo);
  placeholder.numberText = part(kNumber);
  placeholder.spec =
      text.substr(placeholder.start, static_cast<size_t>(groups[kNumber].rm_so - groups[kWhole].rm_so));
  placeholder.modifier = part(kModifier);
  placeholder.conversion = text[at + groups[kConversion].rm_so];
  placeholder.index = indexOf(placeholder.numberText);
  return placeholder;
}

// Every placeholder, left to right; each search starts after the previous match.
std::vector<Placeholder> scan(const std::string& text) {
  std::vector<Placeholder> found;
  regmatch_t groups[kGroupCount];
  size_t at = 0;
  while (at < text.size() && regexec(&placeholderPattern(), text.c_str() + at, kGroupCount, groups, 0) == 0) {
    found.push_back(placeholderAt(text, at, groups));
    at = found.back().end;
  }
  return found;
}

enum class ValueKind { kDouble, kLongDouble, kInt, kInt64, kWideString, kString, kPointer };

struct Rendering {
  ValueKind kind;
  bool keepModifier;  // false where printf leaves the combination undefined
};

bool isOneOf(char c, const char* set) { return std::strchr(set, c) != nullptr; }

// Which value the argument list holds for a placeholder, by conversion and
// length modifier.
Rendering renderingOf(const Placeholder& p) {
  const std::string& m = p.modifier;
  if (isOneOf(p.conversion, "aAeEfFgG")) {
    if (m == "L") return {ValueKind::kLongDouble, true};
    return {ValueKind::kDouble, m == "l"};
  }
  if (isOneOf(p.conversion, "dioxXu")) {
    if (m == "hh" || m == "h") return {ValueKind::kInt, true};
    if (m == "l" || m == "ll" || m == "j" || m == "z" || m == "t") return {ValueKind::kInt64, true};
    return {ValueKind::kInt, false};
  }
  if (p.conversion == 'c') return {ValueKind::kInt, false};
  if (p.conversion == 's')
    return m == "l" ? Rendering{ValueKind::kWideString, true} : Rendering{ValueKind::kString, false};
  return {ValueKind::kPointer, false};
}

// The spec that printf is given: the placeholder's own, without a length
// modifier whose meaning with this conversion is undefined.
std::string printfSpec(const Placeholder& p, bool keepModifier) {
  if (keepModifier || p.modifier.empty()) return p.spec;
  std::string spec = p.spec.substr(0, p.spec.size() - p.modifier.size() - 1);
  return spec + p.conversion;
}

std::string render(const Placeholder& p, va_list& arguments, char* buffer) {
  Rendering rendering = renderingOf(p);
  std::string spec = printfSpec(p, rendering.keepModifier);
  char* out = buffer;
  const size_t size = kRenderLimit + 1;
  int written = 0;
  // The spec comes from the template, which is ours (a translated message id).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  switch (rendering.kind) {
    case ValueKind::kDouble:
      written = std::snprintf(out, size, spec.c_str(), va_arg(arguments, double));
      break;
    case ValueKind::kLongDouble:
      written = std::snprintf(out, size, spec.c_str(), va_arg(arguments, long double));
      break;
    case ValueKind::kInt:
      written = std::snprintf(out, size, spec.c_str(), va_arg(arguments, int));
      break;
    case ValueKind::kInt64:
      written = std::snprintf(out, size, spec.c_str(), va_arg(arguments, int64_t));
      break;
    case ValueKind::kWideString:
      written = std::snprintf(out, size, spec.c_str(), va_arg(arguments, const wchar_t*));
      break;
    case ValueKind::kString:
      written = std::snprintf(out, size, spec.c_str(), va_arg(arguments, const char*));
      break;
    case ValueKind::kPointer:
      written = std::snprintf(out, size, spec.c_str(), va_arg(arguments, void*));
      break;
  }
#pragma GCC diagnostic pop
  // A wide string that cannot be converted renders as nothing; output holding a
  // NUL (the character 0 through %c) ends there.
  if (written < 0) return "";
  return std::string(out);
}

// The placeholder of each number that decides how its value is read: the first.
std::map<int, const Placeholder*> recordsOf(const std::vector<Placeholder>& found) {
  std::map<int, const Placeholder*> records;
  for (const Placeholder& placeholder : found) {
    if (placeholder.index >= 0) records.try_emplace(placeholder.index, &placeholder);
  }
  return records;
}

// The kind of value each numbered placeholder stands for, by number.
std::map<int, ValueKind> kindsByNumber(const std::vector<Placeholder>& found) {
  std::map<int, ValueKind> kinds;
  for (const auto& [index, placeholder] : recordsOf(found)) kinds[index] = renderingOf(*placeholder).kind;
  return kinds;
}

// The kinds of the values format takes from its arguments, in the order it
// takes them: numbers from the first up to the count of numbers present.
std::vector<ValueKind> argumentKinds(const std::map<int, ValueKind>& kinds) {
  const int count = static_cast<int>(kinds.size());
  std::vector<ValueKind> taken;
  for (const auto& [index, kind] : kinds) {
    if (index < count) taken.push_back(kind);
  }
  return taken;
}

}  // namespace

bool argumentsFit(const std::string& translation, const std::string& messageId) {
  const std::map<int, ValueKind> wanted = kindsByNumber(scan(translation));
  const std::map<int, ValueKind> given = kindsByNumber(scan(messageId));
  // Every number the translation shows must stand for the same kind in the id...
  for (const auto& [index, kind] : wanted) {
    auto match = given.find(index);
    if (match == given.end() || match->second != kind) return false;
  }
  // ...and the values it takes must be the ones the id's arguments begin with.
  const std::vector<ValueKind> taken = argumentKinds(wanted);
  const std::vector<ValueKind> passed = argumentKinds(given);
  return taken.size() <= passed.size() && std::equal(taken.begin(), taken.end(), passed.begin());
}

std::string format(const char* templateText, ...) {
  if (templateText == nullptr) return "";
  const std::string text = templateText;
  const std::vector<Placeholder> found = scan(text);
  // The first placeholder of each number decides how its value is rendered.
  const std::map<int, const Placeholder*> records = recordsOf(found);
  const int count = static_cast<int>(records.size());

  // Values are taken in the order of the numbers present; a gap takes none.
  std::map<int, std::string> renderings;
  // Left uninitialised: printf writes every byte that is read back.
  std::unique_ptr<char[]> buffer(new char[kRenderBufferSize]);
  va_list arguments;
  va_start(arguments, templateText);
  for (int i = 0; i < count; ++i) {
    auto record = records.find(i);
    if (record != records.end()) renderings[i] = render(*record->second, arguments, buffer.get());
  }
  va_end(arguments);

  std::string result;
  size_t copied = 0;
  for (const Placeholder& placeholder : found) {
    auto record = records.find(placeholder.index);
    if (placeholder.index >= count || record == records.end() ||
        record->second->numberText != placeholder.numberText) {
      continue;
    }
    result.append(text, copied, placeholder.start - copied);
    result += renderings[placeholder.index];
    copied = placeholder.end;
  }
  result.append(text, copied, std::string::npos);
  return result;
}

}  // namespace I18N
