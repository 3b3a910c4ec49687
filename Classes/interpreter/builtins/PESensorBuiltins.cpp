/*
 * Answers a program's calls about the device, asking the editor for motion and display brightness
 * and the platform layer for battery and orientation. Calls that need the editor fetch it through
 * bridge() and, when there is none, give a fixed number or leave the device alone. Readings return
 * a number value, while the two commands return null. Brightness is the one reading delivered
 * through a callback, so it holds its value and processor until the answer comes.
 */
#include "interpreter/builtins/PESensorBuiltins.h"

#include "editor/PEProgramEditor.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "platform/Platform.h"
#include "script/PETimerManager.h"
#include "script/PEValue.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;

// May be null, so callers check the result before using it.
PEProgramEditor* bridge() { return PEProgramEditor::getInstance(); }

PEValue* startAccelerometer(PEProcessor*, Name, Args& args, Frame*) {
  if (PEProgramEditor* editor = bridge()) editor->startAccelerometer(static_cast<float>(A::read(args, 1)->getNumber()));
  return nullptr;
}

// The filtered readings as they are; reading them starts nothing.
PEValue* accelerationX(PEProcessor*, Name, Args&, Frame*) {
  return A::number(bridge() ? bridge()->getAcceleration().x : 0);
}
PEValue* accelerationY(PEProcessor*, Name, Args&, Frame*) {
  return A::number(bridge() ? bridge()->getAcceleration().y : 0);
}
PEValue* accelerationZ(PEProcessor*, Name, Args&, Frame*) {
  return A::number(bridge() ? bridge()->getAcceleration().z : 0);
}

PEValue* tiltAngle(PEProcessor*, Name, Args&, Frame*) {
  return A::number(bridge() ? bridge()->getTiltAngle() : 0);
}

PEValue* tiltScalar(PEProcessor*, Name, Args&, Frame*) {
  return A::number(bridge() ? bridge()->getTiltMagnitude() : 0);
}

PEValue* battery(PEProcessor*, Name, Args&, Frame*) { return A::number(platform::getBatteryLevel()); }

PEValue* orientation(PEProcessor*, Name, Args&, Frame*) { return A::number(platform::getDeviceOrientation()); }

PEValue* brightness(PEProcessor* processor, Name, Args&, Frame*) {
  PEValue* value = A::number(1);
  PEProgramEditor* editor = bridge();
  if (editor == nullptr) return value;
  // Every answer comes before the call returns, so the value is there when
  // the block receives it; the wait only covers an answer that comes later.
  processor->setWaiting(true);
  // The callback captures bare pointers, so a reference to each object is taken before it is
  // handed over. It must run exactly once, since each run gives both references back.
  value->retain();
  processor->retain();
  editor->getDisplayBrightness([value, processor](float level) {
    value->setNumber(level);
    // A processor that stopped or ended meanwhile is left waiting, but both references are still
    // given back.
    if (!processor->isFinished() && !processor->isEnded()) processor->setWaiting(false);
    value->release();
    processor->release();
  });
  // The callback writes to this same object, so a later answer replaces the 1 in it.
  return value;
}

PEValue* setBrightness(PEProcessor* processor, Name, Args& args, Frame*) {
  if (PEProgramEditor* editor = bridge()) {
    editor->setDisplayBrightness(static_cast<float>(A::read(args, 1)->getNumber()));
  }
  PETimerManager::getInstance()->schedule(processor, 0);
  return nullptr;
}

}  // namespace

void PESensorBuiltins::registerAll(PEBuiltinTable& table) {
  table["@startAccelerometer"] = startAccelerometer;
  table["@accelerationX"] = accelerationX;
  table["@accelerationY"] = accelerationY;
  table["@accelerationZ"] = accelerationZ;
  table["@tiltAngle"] = tiltAngle;
  table["@tiltScalar"] = tiltScalar;
  table["@battery"] = battery;
  table["@orientation"] = orientation;
  table["@brightness"] = brightness;
  table["@setBrightness"] = setBrightness;
}
