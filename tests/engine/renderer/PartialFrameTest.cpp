// Frames that change part of the screen draw and present only that part: the
// director's frames on the GPU layer's drawables, read back from the window,
// against the same scenes drawn whole. A run of changes (a pulse, a move, a
// label's text, a text drawn by the system's fonts, an image's bytes written
// over in place, two changes far apart, then one of the whole screen) is
// drawn twice: once frame after frame as it comes, each frame mending only
// where it differs, and once anew with every frame drawn whole. Each frame's
// pixels must be the same both times; pictures of both go to the build's
// artifacts.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/MetalFixture.h"
#include "engine/renderer/Texture2D.h"
#include "support/BuildPaths.h"

namespace metaltest {
namespace {

using Damage = engine::Renderer::ScreenDamage;
using Rect = engine::backend::CommandBuffer::ScreenRect;

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

// The nodes of the scene the changes act on.
struct Stage {
  engine::Sprite* pulsing = nullptr;
  engine::Sprite* moving = nullptr;
  engine::Label* counter = nullptr;
  // Drawn from a texture of its own, made anew for each text.
  engine::Label* words = nullptr;
  // Its texture's bytes are written over in place.
  engine::Sprite* painted = nullptr;
  engine::Sprite* lowLeft = nullptr;
  engine::Sprite* highRight = nullptr;
};

struct Change {
  const char* name;
  std::function<void(Stage&)> make;
  // Whether the frame must be drawn whole.
  bool whole = false;
};

class PartialFrameTest : public MetalDirectorTest {
 protected:
  PartialFrameTest() : MetalDirectorTest(kViewWidth, kViewHeight) {}

  void SetUp() override {
    MetalDirectorTest::SetUp();
    if (HasFatalFailure()) return;
    showTheViewInAWindowOfItsSize();
    if (HasFatalFailure()) return;
    director->setAnimationInterval(1.0f / 60);
  }

  engine::Sprite* square(engine::Scene* scene, Rgba colour, float x, float y, float side) {
    auto* sprite = engine::Sprite::createWithTexture(imageOf(1, 1, [colour](int, int) { return colour; }));
    sprite->setScale(side);
    sprite->setPosition(x, y);
    scene->addChild(sprite);
    return sprite;
  }

  // A new scene on the screen, drawn whole once.
  Stage build() {
    director->setClearColor({0.1f, 0.1f, 0.2f, 1.0f});
    engine::Scene* scene = engine::Scene::create();
    Stage stage;
    stage.pulsing = square(scene, kRed, 40, 60, 20);
    stage.moving = square(scene, kGreen, 80, 40, 12);
    // Digits of a character map: ten cells of 6 x 8, each a shade of its own
    // with a darker border, so that every digit looks different.
    engine::Texture2D* digits = imageOf(60, 8, [](int x, int y) {
      const int cell = x / 6;
      const bool border = x % 6 == 0 || y == 0;
      const auto shade = static_cast<uint8_t>(border ? 40 : 80 + cell * 17);
      return Rgba{shade, static_cast<uint8_t>(255 - shade), 200, 255};
    });
    stage.counter = engine::Label::createWithCharMap(digits, 6, 8, '0');
    stage.counter->setString("12");
    stage.counter->setPosition(100, 90);
    scene->addChild(stage.counter);
    stage.words = engine::Label::createWithSystemFont("Hi", "sans", 12);
    stage.words->setPosition(40, 20);
    scene->addChild(stage.words);
    stage.painted = engine::Sprite::createWithTexture(imageOf(4, 4, [](int, int) { return kBlue; }));
    stage.painted->setScale(3);
    stage.painted->setPosition(130, 30);
    scene->addChild(stage.painted);
    stage.lowLeft = square(scene, kBlue, 10, 10, 8);
    stage.highRight = square(scene, kWhite, 150, 110, 8);
    showWhole(scene);
    return stage;
  }

  // The window's pixels, top row first.
  Image shown() const {
    Image image{kViewWidth, kViewHeight, {}};
    image.pixels.resize(static_cast<size_t>(kViewWidth * kViewHeight));
    EXPECT_EQ(windowPixels.size(), image.pixels.size()) << "the window shows a frame of the view's size";
    if (windowPixels.size() != image.pixels.size()) return image;
    for (int y = 0; y < kViewHeight; ++y) {
      std::copy_n(windowPixels.begin() + (kViewHeight - 1 - y) * kViewWidth, kViewWidth,
                  image.pixels.begin() + y * kViewWidth);
    }
    return image;
  }

  static void save(const Image& image, const std::string& name) {
    const std::filesystem::path directory = std::filesystem::path(HALCY_ARTIFACT_DIR) / "partial-frames";
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    std::vector<unsigned char> bytes;
    for (const Rgba& pixel : image.pixels) bytes.insert(bytes.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    auto* picture = new engine::Image();
    if (picture->initWithRawData(bytes.data(), static_cast<int64_t>(bytes.size()), image.width, image.height,
                                 8)) {
      picture->saveToFile((directory / (name + ".png")).string(), false);
    }
    picture->release();
  }

  static ::testing::AssertionResult same(const Image& a, const Image& b) {
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        if (a.at(x, y) != b.at(x, y)) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << a.at(x, y) << ", drawn whole " << b.at(x, y);
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

const std::vector<Change>& changes() {
  static const std::vector<Change> list = {
      {"pulse-down", [](Stage& s) { s.pulsing->setOpacity(90); }},
      {"pulse-up", [](Stage& s) { s.pulsing->setOpacity(200); }},
      {"pulse-down-again", [](Stage& s) { s.pulsing->setOpacity(40); }},
      {"move", [](Stage& s) { s.moving->setPosition(s.moving->getPosition() + engine::Vec2(7, 3)); }},
      {"label", [](Stage& s) { s.counter->setString("21"); }},
      {"words", [](Stage& s) { s.words->setString("Ho"); }},
      {"repainted",
       [](Stage& s) {
         std::vector<Rgba> pixels(16, kRed);
         s.painted->getTexture()->updateWithData(pixels.data(), 0, 0, 4, 4);
       }},
      {"far-apart",
       [](Stage& s) {
         s.lowLeft->setColor(engine::Color3B(255, 255, 0));
         s.highRight->setRotation(30);
       }},
      {"pulse-after-far-apart", [](Stage& s) { s.pulsing->setOpacity(255); }},
      {"whole",
       [](Stage&) {
         engine::Director::getInstance()->setClearColor({0.3f, 0.2f, 0.1f, 1.0f});
       },
       true},
      {"pulse-after-whole", [](Stage& s) { s.pulsing->setOpacity(120); }},
      {"move-after-whole",
       [](Stage& s) { s.moving->setPosition(s.moving->getPosition() - engine::Vec2(20, 0)); }},
  };
  return list;
}

TEST_F(PartialFrameTest, EachPartialFrameShowsWhatAWholeFrameShows) {
  // Frame after frame: each draws only where it changed.
  Stage stage = build();
  std::vector<Image> partial;
  std::vector<Damage> damages;
  for (const Change& change : changes()) {
    change.make(stage);
    director->mainLoop();
    partial.push_back(shown());
    damages.push_back(director->getRenderer()->getLastDamage());
  }
  // The same scenes anew, each frame drawn whole.
  stage = build();
  for (size_t i = 0; i < changes().size(); ++i) {
    const Change& change = changes()[i];
    change.make(stage);
    director->requestRedraw();
    director->mainLoop();
    EXPECT_TRUE(director->getRenderer()->getLastDamage().whole) << change.name;
    const Image whole = shown();
    save(partial[i], std::string(change.name) + "-partial");
    save(whole, std::string(change.name) + "-whole");
    EXPECT_EQ(damages[i].whole, change.whole) << change.name;
    int mended = 0;
    for (const Rect& rect : damages[i].rects) mended += rect.width * rect.height;
    if (!damages[i].whole) {
      EXPECT_LT(mended, kViewWidth * kViewHeight / 8) << change.name;
    }
    EXPECT_TRUE(same(partial[i], whole)) << change.name;
    // Each change shows.
    if (i > 0) {
      EXPECT_FALSE(same(partial[i], partial[i - 1])) << change.name;
    }
  }
}

// Whether the damage is a part of the screen made of rectangles that each
// hold the box of the same place and are at most a pixel wider on each side,
// which the rounding of the transforms may add.
::testing::AssertionResult holds(const Damage& damage, const std::vector<Rect>& boxes) {
  std::ostringstream text;
  text << "the damage is" << (damage.whole ? " whole," : "");
  for (const Rect& r : damage.rects) text << " " << r.x << ", " << r.y << " " << r.width << " x " << r.height << ";";
  text << " expected about";
  for (const Rect& r : boxes) text << " " << r.x << ", " << r.y << " " << r.width << " x " << r.height << ";";
  if (damage.whole || damage.rects.size() != boxes.size()) return ::testing::AssertionFailure() << text.str();
  for (const Rect& box : boxes) {
    const bool found = std::any_of(damage.rects.begin(), damage.rects.end(), [&box](const Rect& r) {
      return r.x <= box.x && r.y <= box.y && r.x + r.width >= box.x + box.width &&
             r.y + r.height >= box.y + box.height && r.x >= box.x - 1 && r.y >= box.y - 1 &&
             r.x + r.width <= box.x + box.width + 1 && r.y + r.height <= box.y + box.height + 1;
    });
    if (!found) return ::testing::AssertionFailure() << text.str();
  }
  return ::testing::AssertionSuccess();
}

// What a partial frame mends: the union of where the changed commands lay and
// where they lie now, and nothing of what stayed.
TEST_F(PartialFrameTest, TheDamageIsTheUnionOfTheChangedCommandsOldAndNewBoxes) {
  Stage stage = build();
  const engine::Renderer* renderer = director->getRenderer();

  stage.pulsing->setOpacity(100);
  director->mainLoop();
  // 20 x 20 around 40, 60: pixels 30..50 by 50..70, a pixel more each side.
  EXPECT_TRUE(holds(renderer->getLastDamage(), {{29, 49, 22, 22}}));

  // 12 x 12 around 80, 40 moved by 7, 3: from 74..86 by 34..46 to 81..93 by 37..49.
  stage.moving->setPosition(87, 43);
  director->mainLoop();
  EXPECT_TRUE(holds(renderer->getLastDamage(), {{73, 33, 21, 17}}));

  // Two changes far apart: a box for each square, 6..14 by 6..14 and 146..154
  // by 106..114.
  stage.lowLeft->setOpacity(10);
  stage.highRight->setOpacity(10);
  director->mainLoop();
  const Damage farApart = renderer->getLastDamage();
  EXPECT_TRUE(holds(farApart, {{5, 5, 10, 10}, {145, 105, 10, 10}}));

  // Nothing changed: nothing drawn, the last damage stays.
  director->mainLoop();
  EXPECT_EQ(renderer->getLastDamage(), farApart);

  // A node added changes the number of commands: the whole screen.
  auto* added = engine::Sprite::createWithTexture(imageOf(1, 1, [](int, int) { return kRed; }));
  director->getRunningScene()->addChild(added);
  director->mainLoop();
  EXPECT_TRUE(renderer->getLastDamage().whole);
}

}  // namespace
}  // namespace metaltest
