// The recording device's scope: what a test leaves queued goes with it.
#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/Renderer.h"
#include "UploadRecorder.h"

namespace {

// A test that queues a draw and never renders (a texture's drawAtPoint, say)
// must not hand that command to the next test of the same process: by then
// the texture that owned it is freed. The command here outlives the scope so
// that a run of it is seen rather than read from freed memory.
TEST(ScopedUploadDeviceTest, CommandsQueuedUnderTheDeviceAreNeverRunAfterIt) {
  int runs = 0;
  engine::CallbackCommand command;
  command.init(0.0f);
  command.func = [&runs] { ++runs; };
  {
    enginetest::ScopedUploadDevice scoped;
    engine::Director::getInstance()->getRenderer()->addCommand(&command);
  }
  enginetest::ScopedUploadDevice next;
  engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
  renderer->render();
  EXPECT_EQ(runs, 0);

  // The renderer itself still runs what is queued and rendered in one test.
  renderer->addCommand(&command);
  renderer->render();
  EXPECT_EQ(runs, 1);
}

}  // namespace
