/*
 * Connects the pen names of the script language to changes on the instance that runs the script.
 * registerAll wraps each small action with penAction, which gets the instance from the processor,
 * skips the action when there is none and returns null. Before an action touches the instance, the
 * helpers above registerAll turn script values into floats, a byte, a checked word or display
 * text. Words and layer numbers are settled here, so the instance receives an anchor, an alignment
 * code or an integer z order.
 */
#include "interpreter/builtins/PEPenBuiltins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEValue.h"
#include "stage/PEInstance.h"

namespace {

using engine::Vec2;

// Above this a pen goes in front of every instance; up to it the number is a
// place among the instances' own z orders.
constexpr double kFrontPenZ = 2000000000.0;

// The anchor is a fraction of the box, with x running from left to right and y from bottom to top,
// so "top_left" is (0, 1).
struct AnchorName {
  const char* name;
  Vec2 anchor;
};

constexpr AnchorName kAnchors[] = {
    {"middle", {0.5f, 0.5f}},   {"bottom_left", {0, 0}},   {"top_left", {0, 1}},
    {"bottom_right", {1, 0}},   {"top_right", {1, 1}},     {"middle_right", {1, 0.5f}},
    {"middle_left", {0, 0.5f}}, {"middle_top", {0.5f, 1}}, {"middle_bottom", {0.5f, 0}},
};

// The result points into the constant table and stays valid; null means the word is no anchor. The
// match is exact, including case.
const AnchorName* findAnchor(const std::string& name) {
  for (const AnchorName& entry : kAnchors) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

bool isAlignmentName(const std::string& name) {
  return name == "left" || name == "center" || name == "right";
}

// A word argument: its text when that is one of the words, else the string its
// JSON payload holds (a word taken out of a dictionary), else its text.
std::string wordArgument(const std::vector<PEValue*>& args, bool (*isWord)(const std::string&)) {
  const PEValue* argument = PEBuiltinArguments::read(args, 1);
  const std::string& text = argument->getText();
  // The payload string is returned even if it is not one of the words either, so callers still
  // have to handle an unknown word.
  if (!isWord(text) && argument->getJson().is<std::string>()) return argument->getJson().get<std::string>();
  return text;
}

float numberArgument(const std::vector<PEValue*>& args, size_t n) {
  return static_cast<float>(PEBuiltinArguments::read(args, n)->getNumber());
}

std::string displayText(const std::vector<PEValue*>& args) {
  std::string text;
  PEBuiltinArguments::appendDisplayText(text, PEBuiltinArguments::read(args, 1)->getText());
  return text;
}

uint8_t clampAlpha(float alpha) {
  // Must come first: NaN fails the comparison below and would reach the integer conversion.
  // Otherwise the value is limited and its fraction cut, so -5 gives 0, 127.9 gives 127 and 300
  // gives 255.
  if (std::isnan(alpha)) return 255;
  if (alpha < 0) return 0;
  return static_cast<uint8_t>(std::min(alpha, 255.0f));
}

// Every pen built-in acts on the caller's instance at once and gives no value.
template <typename Action>
PEBuiltinFunction penAction(Action action) {
  // The action is captured by value because the returned function outlives the parameter.
  return [action](PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                  PEProcessorStackState*) -> PEValue* {
    if (PEInstance* instance = processor->getInstance()) action(instance, args);
    return nullptr;
  };
}

void setPenZ(PEInstance* instance, double z) {
  // Written so that a value that is not a number goes behind as well instead of
  // reaching the integer conversion, which has no answer for it.
  if (!(z >= 1)) {
    // 0.5, -3 and NaN all end here as 0, while 1.9 passes the test and is cut to 1 in the last
    // branch.
    instance->setPenZOrder(0);
  } else if (z > kFrontPenZ) {
    // The limit lies below the largest 32-bit int, 2147483647, so the conversion in the last
    // branch cannot overflow. Exactly 2000000000 is still an ordinary place.
    instance->bringPenToFront();
  } else {
    instance->setPenZOrder(static_cast<int>(z));
  }
}

}  // namespace

void PEPenBuiltins::registerAll(PEBuiltinTable& table) {
  using Args = std::vector<PEValue*>;
  table["@clearPen"] = penAction([](PEInstance* instance, Args&) { instance->clearPen(); });
  table["@stamp"] = penAction([](PEInstance* instance, Args&) { instance->stamp(); });
  table["@setPenSize"] =
      penAction([](PEInstance* instance, Args& args) { instance->penSize = numberArgument(args, 1); });
  table["@setPenColor"] = penAction([](PEInstance* instance, Args& args) {
    instance->penColor = PEBuiltinArguments::read(args, 1)->getColor();
  });
  table["@setPenAlpha"] = penAction(
      [](PEInstance* instance, Args& args) { instance->penAlpha = clampAlpha(numberArgument(args, 1)); });
  table["@startPen"] = penAction([](PEInstance* instance, Args&) { instance->setPenDown(true); });
  table["@stopPen"] = penAction([](PEInstance* instance, Args&) { instance->setPenDown(false); });
  // Shifts add up from call to call until "@unshiftPen" sets the offset back to zero: 10 to the
  // left and then 4 to the right leave x at -6. A negative amount moves the opposite way.
  table["@shiftPenLeft"] =
      penAction([](PEInstance* instance, Args& args) { instance->penShift.x -= numberArgument(args, 1); });
  table["@shiftPenRight"] =
      penAction([](PEInstance* instance, Args& args) { instance->penShift.x += numberArgument(args, 1); });
  table["@shiftPenUp"] =
      penAction([](PEInstance* instance, Args& args) { instance->penShift.y += numberArgument(args, 1); });
  table["@shiftPenDown"] =
      penAction([](PEInstance* instance, Args& args) { instance->penShift.y -= numberArgument(args, 1); });
  table["@unshiftPen"] = penAction([](PEInstance* instance, Args&) { instance->penShift = Vec2(); });
  table["@setPenFontSize"] =
      penAction([](PEInstance* instance, Args& args) { instance->setPenFontSize(numberArgument(args, 1)); });
  table["@drawText"] =
      penAction([](PEInstance* instance, Args& args) { instance->drawText(displayText(args)); });
  table["@drawTextAt"] = penAction([](PEInstance* instance, Args& args) {
    instance->drawTextAt(displayText(args), Vec2(numberArgument(args, 2), numberArgument(args, 3)),
                         numberArgument(args, 4));
  });
  table["@setPenAnchorPoint"] = penAction([](PEInstance* instance, Args& args) {
    const std::string name =
        wordArgument(args, [](const std::string& word) { return findAnchor(word) != nullptr; });
    // An unknown word keeps the anchor the pen already had.
    if (const AnchorName* entry = findAnchor(name)) instance->setPenAnchorPoint(entry->anchor);
  });
  table["@setPenAlignment"] = penAction([](PEInstance* instance, Args& args) {
    const std::string name = wordArgument(args, isAlignmentName);
    // Unlike the anchor, an unknown word is not ignored here: it gives 1, the same as "center".
    instance->setPenAlignment(name == "left" ? 0 : name == "right" ? 2 : 1);
  });
  table["@setPenZ"] = penAction([](PEInstance* instance, Args& args) {
    // Read as a double instead of through numberArgument, because a float cannot hold every whole
    // number above 16777216 and neighbouring z orders would merge.
    setPenZ(instance, PEBuiltinArguments::read(args, 1)->getNumber());
  });
  table["@bringPenToFront"] = penAction([](PEInstance* instance, Args&) { instance->bringPenToFront(); });
}
