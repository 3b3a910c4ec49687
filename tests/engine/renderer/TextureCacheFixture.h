// The director's texture cache on a recording GPU, with a director driven
// frame by frame so the asynchronous loader's pump runs.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "UploadRecorder.h"
#include "engine/core/DirectorFixture.h"
#include "engine/renderer/TextureCache.h"
#include "support/TestEnvironment.h"

namespace enginetest {

class TextureCacheFixture : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    director->runWithScene(scene("S"));
    frame();
    cache = director->getTextureCache();
  }

  // Runs frames until done holds, yielding to the loader thread in between;
  // the bound only stops a broken loader from hanging the test.
  void framesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200000 && !done(); ++i) {
      frame();
      std::this_thread::yield();
    }
    ASSERT_TRUE(done());
  }

  ScopedUploadDevice scoped;
  std::string folder = halcytest::makeTemporaryFolder("cache");
  engine::TextureCache* cache = nullptr;
};

}  // namespace enginetest
