#include "interpreter/builtins/PETimeBuiltins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "interpreter/PEArgumentReadingBuiltins.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PENumberArithmetic.h"
#include "script/PETimerManager.h"
#include "script/PEValue.h"
#include "utils/PERandom.h"
#include "utils/PETimeUtils.h"

namespace {

// Truncates toward zero into the 32-bit range; a value that is not a number
// reads as 0, so a stray text never reaches the integer conversion.
int truncatedInt(double x) {
  if (PENumberArithmetic::truncatesWithin32(x)) [[likely]] return static_cast<int>(x);
  if (std::isnan(x)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int>(std::trunc(std::clamp(x, kLow, kHigh)));
}

PEValue* randomBuiltin(PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
  const int a = truncatedInt(PEBuiltinArguments::numberAt(args, 1));
  const int b = truncatedInt(PEBuiltinArguments::numberAt(args, 2));
  return PEBuiltinArguments::number(randomInt(a, b));
}

// The calendar field a one-letter key names, or the time itself for any other key.
double dateField(const std::string& key, time_t t) {
  int year = 0, month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0;
  getLocalTimeParts(t, &year, &month, &day, &weekday, &hour, &minute, &second);
  if (key.size() == 1) {
    switch (key[0]) {
      case 'y': return year;
      case 'm': return month;
      case 'd': return day;
      case 'w': return weekday;
      case 'H': return hour;
      case 'M': return minute;
      case 'S': return second;
      default: break;
    }
  }
  return static_cast<double>(t);
}

bool isDateKey(const std::string& key) { return key.size() == 1 && std::string("ymdwHMS").find(key[0]) != std::string::npos; }

PEValue* date(PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
  const PEValue* argument = PEBuiltinArguments::read(args, 1);
  std::string key = argument->getText();
  // A key given as a JSON string (a value taken from a dictionary) is its text.
  if (!isDateKey(key) && argument->getJson().is<std::string>()) key = argument->getJson().get<std::string>();
  return PEBuiltinArguments::number(dateField(key, getCurrentTime()));
}

PEValue* timeBuiltin(PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
  return PEBuiltinArguments::number(static_cast<double>(getCurrentTime()));
}

PEValue* timeInMillis(PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
  return PEBuiltinArguments::number(static_cast<double>(getCurrentTimeMillis()));
}

PEValue* setFps(PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
  PETimerManager::getInstance()->setFps(static_cast<float>(PEBuiltinArguments::read(args, 1)->getNumber()));
  return nullptr;
}

PEValue* fps(PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
  return PEBuiltinArguments::number(PETimerManager::getInstance()->getFps());
}

}  // namespace

void PETimeBuiltins::registerAll(PEBuiltinTable& table) {
  // A draw only advances the shared generator. The clock readings and the
  // frame rate are left out: they ask and set things outside the program.
  table["@random"] = PEArgumentReadingBuiltins::plain(randomBuiltin);
  table["@date"] = date;
  table["@time"] = timeBuiltin;
  table["@timeInMillis"] = timeInMillis;
  table["@setFps"] = setFps;
  table["@fps"] = fps;
}
