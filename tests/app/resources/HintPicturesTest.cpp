// The hint pictures as the build lays them out: every page the lesson help,
// the pose editor and the sound editor hand to the hint player is there in
// English and in Japanese and decodes to a picture of the player's picture
// area, and the code names no page the bundle lacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "character_editor/CharacterEditorScene.h"
#include "engine/renderer/Image.h"
#include "platform/MediaController.h"
#include "sound/SoundEditorScene.h"
#include "support/ApplicationSources.h"
#include "support/BuildPaths.h"

namespace {

const std::string kBuilt = HALCY_BUILD_RESOURCES_DIR;

// The pages, under custom/: the template lessons' help, the pose editor's and
// the sound editor's, English then Japanese.
const std::set<std::string> kPages = {
    "help_0/lesson0-2.png",       "help_0/lesson0-3.png",       "help_0/lesson0-ja-2.png",
    "help_0/lesson0-ja-3.png",    "help_3/lesson3-2-1.png",     "help_3/lesson3-1-03.png",
    "help_3/lesson3-1-04.png",    "help_3/lesson3-1-05.png",    "help_3/lesson3-1-06.png",
    "help_3/lesson3-1-07.png",    "help_3/lesson3-2-1-ja.png",  "help_3/lesson3-1-ja-04.png",
    "help_3/lesson3-1-ja-05.png", "help_3/lesson3-1-ja-06.png", "help_3/lesson3-1-ja-07.png",
    "help_3/lesson3-1-ja-08.png", "help_3/lesson3-2-2.png",     "help_3/lesson3-2-2-ja.png",
    "help_15/lesson15-03.png",    "help_15/lesson15-04.png",    "help_15/lesson15-05.png",
    "help_15/lesson15-06.png",    "help_15/lesson15-07.png",    "help_15/lesson15-12.png",
    "help_15/lesson15-ja-04.png", "help_15/lesson15-ja-05.png", "help_15/lesson15-ja-06.png",
    "help_15/lesson15-ja-07.png", "help_15/lesson15-ja-08.png", "help_15/lesson15-ja-13.png",
};

// The player shows a picture in a 585 × 360 area of its new window.
constexpr int kWidth = 585;
constexpr int kHeight = 360;

TEST(HintPicturesTest, EveryPageIsThereInBothLanguagesAndDecodesToThePlayersPictureArea) {
  int japanese = 0;
  for (const std::string& page : kPages) {
    SCOPED_TRACE(page);
    if (page.find("-ja") != std::string::npos) ++japanese;
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithImageFile(kBuilt + "custom/" + page));
    EXPECT_EQ(image->getWidth(), kWidth);
    EXPECT_EQ(image->getHeight(), kHeight);
    image->release();
  }
  EXPECT_EQ(japanese * 2, static_cast<int>(kPages.size()));
}

TEST(HintPicturesTest, EveryPageTheCodeNamesIsOneOfThem) {
  const std::regex quoted("\"(?:custom/)?(help_[0-9]+/[^\"]*\\.png)\"");
  std::set<std::string> named;
  halcytest::forEachApplicationSource([&](const std::string&, const std::string& source) {
    for (std::sregex_iterator it(source.begin(), source.end(), quoted), end; it != end; ++it) {
      named.insert((*it)[1].str());
    }
  });
  EXPECT_EQ(named, kPages);
}

// The pose and sound editors' hint buttons hand these lists to the player,
// which now finds every page in the bundle and shows each one.
TEST(HintPicturesTest, ThePlayerShowsEveryPageOfThePoseAndSoundEditorsHelp) {
  ::setenv("HALCY_RESOURCES", kBuilt.c_str(), 1);
  platform::MediaController& player = platform::MediaController::sharedInstance();
  for (const bool japanese : {false, true}) {
    for (const std::vector<std::string>& pages :
         {CharacterEditorScene::helpImages(japanese), SoundEditorScene::helpImages(japanese)}) {
      SCOPED_TRACE(pages.front());
      std::vector<std::string> started;
      player.playMovies(pages, [&](const std::string& path) { started.push_back(path); }, nullptr, nullptr);
      ASSERT_TRUE(player.isOpen());
      EXPECT_EQ(player.moviePaths(), pages);
      for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(player.showsPicture()) << pages[i];
        EXPECT_EQ(player.picture().width, kWidth) << pages[i];
        EXPECT_EQ(player.picture().height, kHeight) << pages[i];
        player.pushNextButton();
      }
      EXPECT_EQ(started, pages);
      player.closeMovie();
    }
  }
}

}  // namespace
