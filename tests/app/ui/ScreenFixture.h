// A bare screen for the dialog and keyboard tests: a host layer the size of
// the window with a content layer inside it that the keyboard may slide, and
// the dialog helper mixed into an object answering that host as its root.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "AppWindowFixture.h"
#include "platform/Platform.h"
#include "ui/PEDialogBox.h"
#include "ui/PEDialogHelper.h"
#include "ui/PEKeyboard.h"

namespace uitest {

class Screen : public PEDialogHelper {
 public:
  explicit Screen(engine::Layer* root) : root_(root) {}
  engine::Layer* getContentLayer() override { return root_; }
  engine::Layer* getRootLayer() override { return root_; }

 private:
  engine::Layer* root_;
};

class ScreenTest : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (HasFatalFailure()) return;
    host = engine::Layer::create();
    host->setContentSize(Size(kWidth, kHeight));
    scene->addChild(host);
    content = engine::Layer::create();
    content->setContentSize(Size(kWidth, kHeight));
    host->addChild(content);
  }
  void TearDown() override {
    PEKeyboard::dismissCurrent(0);
    frame();
    PEDialogBox::openDialogBoxes.clear();
    AppWindowTest::TearDown();
  }

  // Frames until the condition holds, at most 3000. The capture service's
  // answers arrive through the native queue, and workers (the task pool,
  // the palette reduction) get time between frames.
  bool framesUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000; ++i) {
      if (condition()) return true;
      platform::processNativeMessages();
      frame();
      if (i > 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }

  engine::Layer* host = nullptr;
  engine::Layer* content = nullptr;
};

}  // namespace uitest
