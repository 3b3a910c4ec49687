/*
 * Steps the shared MediaController through lists of pictures and movies and compares the events
 * its delegate receives with the exact order expected. The fixture writes one picture as a
 * resource and one short movie, and replaces the controller's clock with its own, so that play()
 * moves time and processes messages together. The controller is one instance for all tests and
 * ignores a request while it is open, so each test closes it before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Capture.h"
#include "platform/MediaController.h"
#include "platform/MovieWriter.h"
#include "platform/PhotoScaling.h"
#include "platform/Platform.h"
#include "support/StandInCamera.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

using halcytest::runFrames;
using halcytest::StandInCamera;

// Every event of the player in the order it happened.
struct MovieEvents : PEMovieDelegate {
  std::vector<std::string> events;
  void onMovieClosed() override { events.push_back("closed"); }
  void onMovieStarted(const std::string& path) override { events.push_back("started " + path); }
  void onMovieCompleted(const std::string& path) override { events.push_back("completed " + path); }
};

// A help folder with a picture resource, and a ten-frame movie outside it.
class MediaControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Relative names such as help_3/lesson3-2-1.jpg are looked up under this folder, so it is set
    // before anything is played.
    resources = halcytest::makeTemporaryFolder("resources");
    ::setenv("HALCY_RESOURCES", resources.c_str(), 1);
    ASSERT_TRUE(createDirectories(resources + "help_3"));
    const std::vector<uint8_t> jpeg = encodeJpeg(StandInCamera::plain(64, 48, 100), 0.8f);
    ASSERT_TRUE(writeFileAtomically(resources + "help_3/lesson3-2-1.jpg",
                                    reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
    // The movie is not a resource, so the tests name it by its full path.
    movie = halcytest::makeTemporaryFolder("movies") + "hint.mov";
    MovieWriter writer;
    ASSERT_TRUE(writer.open(movie, 96, 64, 30));
    // Ten frames at 30 a second last a third of a second, which the waiting times in the tests
    // build on. The shades run from 0 to 180 and so fit a byte.
    for (int frame = 0; frame < 10; ++frame) {
      writer.writeFrame(StandInCamera::plain(96, 64, static_cast<uint8_t>(frame * 20)), frame);
    }
    ASSERT_TRUE(writer.finish());
    // Playback is timed by the fixture's clock: it stands still unless play() moves it, and no
    // test has to wait in real time.
    controller().setClock([this] { return now; });
  }

  static MediaController& controller() { return MediaController::sharedInstance(); }

  // Lets the clock run for the seconds, a frame at a time.
  void play(double seconds) {
    // The clock moves before the messages are processed, so each step sees the new time. play(1.0)
    // makes about thirty steps.
    for (double passed = 0; passed < seconds; passed += 1.0 / 30) {
      now += 1.0 / 30;
      processNativeMessages();
    }
  }

  std::string resources;
  std::string movie;
  double now = 10.0;
};

TEST_F(MediaControllerTest, ThePlayerReportsStartedCompletedAndClosedInOrder) {
  MovieEvents events;
  const std::string picture = "help_3/lesson3-2-1.jpg";
  // The middle entry does not exist. The movie, third in the request, therefore becomes the second
  // button with tag 2.
  playMovies({picture, "help_3/missing.mp4", movie}, &events);
  ASSERT_TRUE(controller().isOpen());
  ASSERT_EQ(controller().indexButtons().size(), 2u) << "an entry that cannot be found is left out";
  EXPECT_EQ(controller().indexButtons()[0].title, "1");
  EXPECT_EQ(controller().indexButtons()[1].title, "2");
  // Tags count from 1 while the button vector counts from 0, so tag 1 is indexButtons()[0].
  EXPECT_EQ(controller().currentTag(), 1);
  EXPECT_TRUE(controller().showsPicture());
  EXPECT_EQ(controller().picture().width, 64);
  play(3);
  // Three seconds would be long enough for the movie to start and complete, yet the picture has
  // reported only its start.
  EXPECT_EQ(events.events, std::vector<std::string>{"started " + picture}) << "pictures never complete";

  controller().pushNextButton();
  EXPECT_EQ(controller().currentTag(), 2);
  EXPECT_TRUE(controller().indexButtons()[1].on);
  EXPECT_FALSE(controller().indexButtons()[0].on);
  // The start is reported before the second is over. Were the frames running from the beginning,
  // the movie would complete after 0.33 seconds and a third event would be here by 0.9.
  play(0.9);
  EXPECT_EQ(events.events.size(), 2u) << "a movie starts a second after it is shown";
  // This brings the movie to 1.9 seconds, past its end at about 1.33, and its last picture stays
  // on display with the movie's width of 96.
  play(1.0);
  EXPECT_EQ(controller().picture().width, 96);
  controller().pushNextButton();
  EXPECT_EQ(controller().currentTag(), 2) << "no wrap-around after the last entry";
  play(1.0);
  closeMovies();
  // The second close finds nothing open and adds no second "closed".
  closeMovies();
  EXPECT_EQ(events.events, (std::vector<std::string>{"started " + picture, "started " + movie,
                                                     "completed " + movie, "closed"}));
  EXPECT_FALSE(controller().isOpen());
}

TEST_F(MediaControllerTest, ClosingWhileAMoviePlaysStopsItWithoutACompletion) {
  MovieEvents events;
  playMovies({movie}, &events);
  // Playback runs from about 1.0 to 1.33 seconds, so at 1.1 the movie is in the middle.
  play(1.1);
  controller().windowWillClose();
  // Long enough for the rest of the movie: a completion that was still scheduled would show up
  // here.
  play(2);
  EXPECT_EQ(events.events, (std::vector<std::string>{"started " + movie, "closed"}));
  closeMovies();
  EXPECT_EQ(events.events.size(), 2u);
}

TEST_F(MediaControllerTest, ARequestWhileOpenIsIgnoredAndPreviousOnTheFirstEntryDoesNothing) {
  MovieEvents first;
  MovieEvents second;
  playMovies({"help_3/lesson3-2-1.jpg", movie}, &first);
  // The delegate of an ignored request hears nothing at all, not even a "closed" when the first
  // one ends.
  playMovies({movie}, &second);
  controller().pushPrevButton();
  EXPECT_EQ(controller().currentTag(), 1);
  // The index button is chosen by tag, so 2 is the movie. Going back then shows the picture again
  // and reports a second start for it, while the earlier push on the first entry added no event.
  controller().pushIndexButton(2);
  controller().pushPrevButton();
  EXPECT_EQ(controller().currentTag(), 1);
  closeMovies();
  EXPECT_TRUE(second.events.empty());
  EXPECT_EQ(first.events, (std::vector<std::string>{"started help_3/lesson3-2-1.jpg", "started " + movie,
                                                    "started help_3/lesson3-2-1.jpg", "closed"}));
}

TEST_F(MediaControllerTest, EntriesThatCannotBeResolvedAreLeftOutAndResourceNamesStayInTheirFolder) {
  MovieEvents events;
  // The first two names climb out with "..", the third does not exist, and the last three only
  // resemble the beginning of a web address. None becomes an entry.
  playMovies({"../resources/help_3/lesson3-2-1.jpg", "help_3/../../x.mov", "/nonexistent/a.mp4",
              "ftp-file.mp4", "htt", "httpx:bad"},
             &events);
  EXPECT_TRUE(controller().isOpen()) << "an empty list still opens the window";
  EXPECT_TRUE(controller().indexButtons().empty());
  EXPECT_TRUE(controller().moviePaths().empty());
  // With no entries there is nothing to move to; the push must neither fail nor add an event.
  controller().pushNextButton();
  closeMovies();
  EXPECT_EQ(events.events, std::vector<std::string>{"closed"});
}

TEST_F(MediaControllerTest, AMovieThatCannotBeDecodedNeverCompletes) {
  const std::string broken = halcytest::makeTemporaryFolder("broken") + "broken.mov";
  // The file exists, so the entry is kept and its start is reported; only the decoding fails.
  ASSERT_TRUE(writeFile(broken, "definitely not a movie"));
  MovieEvents events;
  playMovies({broken}, &events);
  play(3);
  closeMovies();
  EXPECT_EQ(events.events, (std::vector<std::string>{"started " + broken, "closed"}));
}

TEST_F(MediaControllerTest, TheLayoutFollowsAResize) {
  MovieEvents events;
  playMovies({"help_3/lesson3-2-1.jpg", movie}, &events);
  const MediaController::Rect next = controller().nextButtonFrame();
  const MediaController::Rect prev = controller().prevButtonFrame();
  // The resize below to 700 by 530 adds 100 and 50, so these numbers belong to a window of 600 by
  // 480. The previous button sits 45 to the left of the next one, and the strip is 15 narrower
  // than the window.
  EXPECT_FLOAT_EQ(next.x, 558.75f);
  EXPECT_FLOAT_EQ(next.y, 438.75f);
  EXPECT_FLOAT_EQ(prev.x, 513.75f);
  EXPECT_FLOAT_EQ(controller().stripFrame().width, 585.0f);
  EXPECT_FLOAT_EQ(controller().indexButtons()[1].frame.x, 45.0f);
  const MediaController::Rect display = controller().displayFrame();
  controller().windowWillResize(700, 530);
  // Both buttons move with the right edge and the next one also with the height, while the display
  // and the strip grow by the difference.
  EXPECT_FLOAT_EQ(controller().nextButtonFrame().x, next.x + 100);
  EXPECT_FLOAT_EQ(controller().nextButtonFrame().y, next.y + 50);
  EXPECT_FLOAT_EQ(controller().prevButtonFrame().x, prev.x + 100);
  EXPECT_FLOAT_EQ(controller().displayFrame().width, display.width + 100);
  EXPECT_FLOAT_EQ(controller().displayFrame().height, display.height + 50);
  EXPECT_FLOAT_EQ(controller().stripFrame().width, 685.0f);
  closeMovies();
}

}  // namespace
}  // namespace platform
