// The clock of running programs: counts the frames the engine draws, keeps the
// measured frame rate that turns seconds into frames, holds short waits as
// frame timers, and lets a program fix the frame rate through the director's
// frame interval.
//
// The rate is measured only during about one second's worth of frames after
// creation and after every change of the fixed rate, then frozen, so that a
// program's timing does not drift with passing load.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "script/PEObject.h"

class PEProcessor;

class PETimerManager : public PEObject {
 public:
  // Created on first use from the director's current frame interval, which
  // must already be set.
  static PETimerManager* getInstance();
  static void destroyInstance();

  const char* className() const override { return "PETimerManager"; }

  // Marks the processor waiting and holds it until `frames` counted frames
  // have passed; anything below 1 means the next frame.
  void schedule(PEProcessor* processor, int frames);
  // Wakes and lets go of the processors whose frame has come, in frame order
  // and then in filing order.
  void update();
  // Counts a frame of `dt` seconds; frames with no time do not count.
  void measureFrame(float dt);
  // Fixes the frame rate, clamped to 4..60 frames a second.
  void setFps(float fps);
  // Gives the director back the interval found at creation, when a rate is fixed.
  void resetFps();
  // Gives up a fixed rate and lets go of every waiting processor, leaving it
  // marked waiting.
  void clear();
  // Lets go of the waiting processors the test picks, leaving them marked
  // waiting; the others keep their frames.
  void forgetProcessors(const std::function<bool(const PEProcessor*)>& picks);

  float getFps() const { return _fps; }
  float getFrameTime() const { return _frameTime; }
  float getRequestedFps() const { return _requestedFps; }
  uint32_t getFrameCount() const { return _frameCount; }
  uint32_t getMeasureUntilFrame() const { return _measureUntilFrame; }

 private:
  PETimerManager();
  ~PETimerManager() override;

  // Due frame -> processors in filing order, each held once per filing.
  std::map<uint32_t, std::vector<PEProcessor*>> _timers;
  uint32_t _frameCount = 0;
  uint32_t _measureUntilFrame = 0;
  float _fps = 0.0f;
  float _frameTime = 0.0f;
  float _requestedFps = 0.0f;
  float _savedInterval = 0.0f;
};
