// The application object's rules, one table each: the design resolution and
// the scale factors, the consent flag, the language, the folders and paths,
// the users, and the clearing of every cache.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Scheduler.h"
#include "engine/renderer/TextureCache.h"
#include "online/PEHttpClient.h"
#include "online/PEUser.h"
#include "projects/PEProjectDatabase.h"
#include "ShellFixture.h"
#include "translation/Tr.h"
#include "support/BuildPaths.h"

namespace shelltest {
namespace {

// Checks the rules of the application object, mostly as tables of inputs and expected results run
// through one loop. Nearly all tests call AppDelegate without starting the application; the
// clearing of the caches needs a launch, because part of it runs in a frame. AppDelegate and the
// defaults store are shared objects, so a test sets up the user, language or stored value it
// depends on. Where a test changes files or stored values, it reads them back to see the effect
// and not just the answer of a getter.
bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// ---- Design resolution and scale factors ----

TEST(AppDelegateFactors, TheDesignAreaIsStretchedAlongOneAxisToTheWindow) {
  struct Case {
    float width, height, designWidth, designHeight;
  };
  // The base area is 800 x 431, a ratio of about 1.856. A narrower window keeps the width: 900 x
  // 485 gives 800 x (800 * 485 / 900) = 800 x 431.11. A wider one keeps the height: 1862 x 800
  // gives (431 * 1862 / 800) = 1003.15 x 431.
  const Case cases[] = {
      {1280, 800, 800, 500},         // narrower than the design
      {1862, 800, 1003.1488f, 431},  // wider than the design
      {1000, 431, 1000, 431},
      {800, 431, 800, 431},
      {900, 485, 800, 431.1111f},
  };
  for (const Case& c : cases) {
    const engine::Size design = AppDelegate::designResolutionFor(c.width, c.height);
    EXPECT_NEAR(design.width, c.designWidth, 0.01f) << c.width << " x " << c.height;
    EXPECT_NEAR(design.height, c.designHeight, 0.01f) << c.width << " x " << c.height;
  }
}

TEST(AppDelegateFactors, TheAutomaticFactorsFollowTheFrameAndTheBackingFactor) {
  struct Case {
    float width, height;
    int backing;
    float font, resource;
  };
  // The font factor is the frame's height over the design height, times the backing factor, and at
  // least 1. For 1000 x 600 the design height is 480, so the factor is 600 / 480 = 1.25. For 400 x
  // 300 it is 600, which gives 0.5 and is raised to 1; a backing factor of 2 brings it to exactly
  // 1.
  const Case cases[] = {
      {1280, 800, 1, 1.6f, 2.0f},  {1280, 800, 2, 3.2f, 2.0f},   {1000, 431, 1, 1.0f, 1.0f},
      {900, 485, 1, 1.125f, 1.0f}, {1000, 600, 1, 1.25f, 2.0f},  {400, 300, 1, 1.0f, 1.0f},
      {400, 300, 2, 1.0f, 1.0f},   {1862, 800, 1, 1.8561485f, 2.0f},
  };
  for (const Case& c : cases) {
    const float font = AppDelegate::autoFontScaleFactorFor(engine::Size(c.width, c.height), c.backing);
    EXPECT_NEAR(font, c.font, 1e-4f) << c.width << " x " << c.height << " at " << c.backing;
    // The images change size at a font factor of 1.2: 1.125 still goes with 1, while 1.25 goes
    // with 2.
    EXPECT_FLOAT_EQ(font < 1.2f ? 1.0f : 2.0f, c.resource);
  }
  EXPECT_FLOAT_EQ(AppDelegate::aspectOf(640, 1), 640.0f) << "a frame without height";
  // A height below 1 counts as 1, so the result is 640 and not 640 / 0.5 = 1280. This also keeps a
  // height of zero from being a divisor.
  EXPECT_FLOAT_EQ(AppDelegate::aspectOf(640, 0.5f), 640.0f);
}

TEST(AppDelegateFactors, StoredValuesAreWrittenAndTurnedIntoTheFactorsInUse) {
  AppDelegate* app = AppDelegate::getInstance();
  struct Case {
    float setting, font, resource;
  };
  // Without a window the automatic value is 1.
  const Case cases[] = {{0.5f, 1.0f, 1.0f}, {1.5f, 1.5f, 1.0f}, {3.0f, 3.0f, 2.0f},
                        {2.0f, 2.0f, 2.0f}, {0.0f, 1.0f, 1.0f}};
  // The stored setting and the factor in use are two values. The setting comes back as written,
  // 0.5 for example, while the factor in use is raised to 1. A setting of 0 stands for automatic,
  // and the resource factor is cut to 1 or 2, so 1.5 gives 1 and 3 gives 2.
  for (const Case& c : cases) {
    app->setFontScaleFactor(c.setting);
    app->setResourceScaleFactor(c.setting);
    EXPECT_FLOAT_EQ(app->getFontScaleFactor(), c.font) << c.setting;
    EXPECT_FLOAT_EQ(app->getResourceScaleFactor(), c.resource) << c.setting;
    EXPECT_FLOAT_EQ(AppDelegate::getFontScaleFactorSetting(), c.setting);
    EXPECT_FLOAT_EQ(AppDelegate::getResourceScaleFactorSetting(), c.setting);
  }
}

TEST(AppDelegateFactors, NothingStoredReadsAsAutomatic) {
  // The keys are removed, not set to 0, to show that a missing value reads the same as the
  // automatic setting.
  platform::DefaultsStore::standard().remove("fontScaleFactor");
  platform::DefaultsStore::standard().remove("resourceScaleFactor");
  EXPECT_FLOAT_EQ(AppDelegate::getFontScaleFactorSetting(), 0.0f);
  EXPECT_FLOAT_EQ(AppDelegate::getResourceScaleFactorSetting(), 0.0f);
}

// ---- The consent flag ----

TEST(AppDelegateConsent, AnyStoredTextIsConsentAndTheOldFormIsRewritten) {
  AppDelegate* app = AppDelegate::getInstance();
  platform::DefaultsStore& defaults = platform::DefaultsStore::standard();
  struct Case {
    const char* stored;
    bool agreed;
    const char* after;
  };
  // The test for consent is whether the text is empty, so even "0" and "false" count as agreed.
  // Just "true" is rewritten, to "1"; the other texts stay as they are.
  const Case cases[] = {{"", false, ""}, {"true", true, "1"}, {"0", true, "0"},
                        {"1", true, "1"}, {"2", true, "2"},   {"false", true, "false"}};
  for (const Case& c : cases) {
    defaults.set("agreement", std::string(c.stored));
    // Asking is what rewrites the old form, so the stored text has to be read after this call.
    EXPECT_EQ(app->isAgreed(), c.agreed) << c.stored;
    EXPECT_EQ(stored("agreement"), c.after) << c.stored;
  }
  defaults.remove("agreement");
  EXPECT_FALSE(app->isAgreed()) << "nothing stored";
  app->setAgreed(true);
  // New consent is stored as "2", which differs from the "1" that the old form is turned into.
  EXPECT_EQ(stored("agreement"), "2");
  EXPECT_TRUE(app->isAgreed());
  app->setAgreed(false);
  EXPECT_EQ(stored("agreement"), "");
  EXPECT_FALSE(app->isAgreed());
}

// ---- The language ----

TEST(AppDelegateLanguage, OnlyAChangeIsStoredAndSentAsTheAcceptedLanguage) {
  ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
  // A fresh file utility object holds no paths remembered from an earlier resource folder, so the
  // catalogue is looked up in the one set here.
  engine::FileUtils::destroyInstance();
  engine::FileUtils::getInstance()->setSearchPaths({HALCY_BUILD_RESOURCES_DIR});
  AppDelegate* app = AppDelegate::getInstance();
  // A reference to the client's own map, so later changes show up here without fetching it again.
  std::map<std::string, std::string>& headers = PEHttpClient::getInstance()->defaultHeaders;
  // The steps below count changes from English; with another language at the start the first check
  // would mean nothing.
  ASSERT_EQ(app->getLanguage(), engine::LanguageType::ENGLISH);

  app->setLanguage(engine::LanguageType::ENGLISH);
  EXPECT_EQ(stored("lang"), "") << "English at start is not a change";
  EXPECT_EQ(headers.count("Accept-Language"), 0u);
  EXPECT_EQ(tr("Yes"), "Yes");

  struct Step {
    engine::LanguageType language;
    const char* stored;
    const char* header;
    const char* code;
    bool translated;
  };
  // The order matters, because each language differs from the one before it and is therefore a
  // change. French is stored under its own number, "2", but is sent and coded as "en" and shows
  // the English texts.
  const Step steps[] = {
      {engine::LanguageType::JAPANESE, "9", "ja", "ja", true},
      {engine::LanguageType::ENGLISH, "0", "en", "en", false},
      {engine::LanguageType::FRENCH, "2", "en", "en", false},
      {engine::LanguageType::JAPANESE, "9", "ja", "ja", true},
  };
  for (const Step& step : steps) {
    app->setLanguage(step.language);
    EXPECT_EQ(stored("lang"), step.stored);
    // Indexing adds an empty entry when the header is missing, which then fails the comparison.
    EXPECT_EQ(headers["Accept-Language"], step.header);
    EXPECT_EQ(app->getLanguageCode(), step.code);
    EXPECT_EQ(tr("Yes") != "Yes", step.translated) << step.stored;
  }

  // The same language again changes nothing.
  platform::DefaultsStore::standard().remove("lang");
  // With both traces gone, a repeated write would be visible; an empty value and no header show
  // that setting the same language did nothing.
  headers.erase("Accept-Language");
  app->setLanguage(engine::LanguageType::JAPANESE);
  EXPECT_EQ(stored("lang"), "");
  EXPECT_EQ(headers.count("Accept-Language"), 0u);
}

TEST(AppDelegateLanguage, AMissingCatalogueLeavesTheEnglishTexts) {
  ::setenv("HALCY_RESOURCES", "/nonexistent", 1);
  engine::FileUtils::destroyInstance();
  engine::FileUtils::getInstance()->setSearchPaths({"/nonexistent/"});
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  // The lookup falls back to the English key when there is no translation, while the language
  // itself still changes to Japanese.
  EXPECT_EQ(tr("Yes"), "Yes");
  EXPECT_EQ(AppDelegate::getInstance()->getLanguageCode(), "ja");
}

// ---- Folders and paths ----

TEST(AppDelegatePaths, EveryBuilderNamesItsPlace) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string root = platform::getApplicationSupportPath("");
  const std::string shared = root + "/userdata";
  const std::string mika = root + "/users/mika/userdata";

  // Without a user name the user's data folder is the shared one, so projects go there as well.
  app->setCurrentUser("");
  struct Case {
    std::string got, expected;
  };
  const std::vector<Case> noUser = {
      {app->getUserDataFolder(""), shared},
      {app->getProjectsFolder("projects"), shared + "/projects"},
      {app->getProjectFolder(30000001, "projects"), shared + "/projects/project30000001"},
      {app->getSelectorJsonPath(""), shared + "/projects.json"},
  };
  for (const Case& c : noUser) EXPECT_EQ(c.got, c.expected);

  // The paths in the table are worked out while it is being filled, so the user and the class have
  // to be set before it.
  app->setCurrentUser("mika");
  app->getUser("mika")->setClassroomId("");
  // Downloaded works are shared between users and spread over folders by the first three pairs of
  // digits: 30123456 goes to 30/12/34/project30123456. Favorites and featured use the same place
  // as works. "Works" with a capital is not an online selector, so its project lands in the user's
  // own projects folder.
  const std::vector<Case> cases = {
      {app->getUserFolder("mika"), root + "/users/mika"},
      {app->getUserDataFolder(""), mika},
      {app->getUserDataFolder("sora"), root + "/users/sora/userdata"},
      {app->getUserDataFolder(""), mika},
      {app->getSelectorJsonPath(""), mika + "/projects.json"},
      {app->getSelectorJsonPath("projects"), mika + "/projects.json"},
      {app->getSelectorJsonPath("assignments"), mika + "/assignments-.json"},
      {app->getSelectorJsonPath("course1"), mika + "/course1.json"},
      {app->getProjectsFolder("projects"), mika + "/projects"},
      {app->getProjectsFolder("works"), shared + "/works"},
      {app->getProjectsFolder("favorites"), shared + "/works"},
      {app->getProjectsFolder("featured"), shared + "/works"},
      {app->getProjectFolder(30000000, "works"), shared + "/works/30/00/00/project30000000"},
      {app->getProjectFolder(30123456, "works"), shared + "/works/30/12/34/project30123456"},
      {app->getProjectFolder(30000001, "projects"), mika + "/projects/project30000001"},
      {app->getProjectFolder(20000001, "Works"), mika + "/projects/project20000001"},
      {app->getSnapshotsFolder(), mika + "/snapshots"},
      {app->getSnapshotPath(20000001), mika + "/snapshots/project20000001.zip"},
      {AppDelegate::getDefaultProjectJsonPath("/p"), "/p/project.json"},
      {AppDelegate::getLocalizedProjectJsonPath("/p", "ja"), "/p/project-ja.json"},
      {AppDelegate::getDefaultProjectBackupJsonPath("/p"), "/p/project_backup.json"},
      {AppDelegate::getLocalizedProjectBackupJsonPath("/p", "en"), "/p/project_backup-en.json"},
      {AppDelegate::getProjectOriginalJsonPath("/p"), "/p/project_original.json"},
      {AppDelegate::getAssignmentJsonPath("/p"), "/p/assignment.json"},
      {AppDelegate::getThumbnailPath("/p"), "/p/thumbnail.png"},
      {AppDelegate::getBackgroundsFolder("/p"), "/p/backgrounds/"},
      {AppDelegate::getCharactersFolder("/p"), "/p/characters/"},
      {AppDelegate::getSoundsFolder("/p"), "/p/sounds/"},
      {AppDelegate::getSavedataFolder("/p"), "/p/savedata/"},
      {AppDelegate::getSavedataFolder("/p"), "/p/savedata/"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  app->getUser("mika")->setClassroomId("c42");
  // The class id is part of the file name, so assignments of different classes do not mix; an
  // empty id leaves "assignments-.json", as in the table.
  EXPECT_EQ(app->getSelectorJsonPath("assignments"), mika + "/assignments-c42.json");
  EXPECT_EQ(app->getUserDataFolder(""), app->getCurrentUser()->getUserDataFolder())
      << "the user's own stores live in the same folder";

  for (const char* online : {"works", "favorites", "featured"}) EXPECT_TRUE(AppDelegate::isOnlineSelector(online));
  // The selector has to match exactly: a capital letter or a trailing space makes it a local one.
  for (const char* other : {"Works", "projects", "", "works "}) EXPECT_FALSE(AppDelegate::isOnlineSelector(other));
  app->setCurrentUser("");
}

TEST(AppDelegatePaths, TheProjectFileIsTheLanguagesWhenItExists) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string folder = platform::getApplicationSupportPath("p");
  platform::createDirectories(folder);
  // The plain name is the answer even when that file does not exist, so the caller gets a usable
  // path but no promise that it can be read.
  EXPECT_EQ(app->getProjectJsonPath(folder), folder + "/project.json") << "neither file exists";
  EXPECT_EQ(app->getProjectBackupJsonPath(folder), folder + "/project_backup.json");
  std::ofstream(folder + "/project-en.json") << "{}";
  std::ofstream(folder + "/project_backup-en.json") << "{}";
  // The Japanese file is there to be passed over, since the current language is English.
  std::ofstream(folder + "/project-ja.json") << "{}";
  EXPECT_EQ(app->getProjectJsonPath(folder), folder + "/project-en.json");
  EXPECT_EQ(app->getProjectBackupJsonPath(folder), folder + "/project_backup-en.json");
}

TEST(AppDelegatePaths, TheSharedStoreIsKnownOnlyOnceItsFileExists) {
  AppDelegate* app = AppDelegate::getInstance();
  // Asking whether the store exists must not create it; the getter on the next line does that.
  EXPECT_FALSE(app->hasSharedProjectDatabase());
  ASSERT_NE(app->getSharedProjectDatabase(), nullptr);
  EXPECT_TRUE(app->hasSharedProjectDatabase());
  EXPECT_EQ(app->getSharedProjectDatabase(), app->getSharedProjectDatabase());
}

TEST(AppDelegatePaths, ASharedStoreWhoseFileWasDeletedIsOpenedAnewSoNothingWrittenLaterIsLost) {
  AppDelegate* app = AppDelegate::getInstance();
  PEProjectDatabase* before = app->getSharedProjectDatabase();
  ASSERT_NE(before, nullptr);
  const std::string folder = before->getFolder();
  // Deletes the file under a store that is still open, so the object and its file no longer belong
  // together.
  platform::removeFile(PEProjectDatabase::getPath(folder));
  ASSERT_FALSE(app->hasSharedProjectDatabase());

  // The getter has to notice the missing file and open a new store. Handing out the old object
  // would send later writes to a file that no longer has a name.
  PEProjectDatabase* store = app->getSharedProjectDatabase();
  ASSERT_NE(store, nullptr);
  EXPECT_NE(store, before);
  EXPECT_TRUE(app->hasSharedProjectDatabase());
  PEProjectDatabase::Project work;
  // The project is written through the new store and looked for through a separate connection, so
  // a result held in the store's memory cannot pass for a saved one.
  work.id = 30000077;
  work.name = "Kept";
  ASSERT_TRUE(store->insertProject(work));
  // Read back through a connection of its own, as the next start reads it.
  const std::unique_ptr<PEProjectDatabase> reader(PEProjectDatabase::create(folder));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->findProjectById(work.id).name, "Kept");
  // Replacement depends on the file being gone; with the file in place, repeated calls keep giving
  // the same object, so pointers to it stay useful.
  EXPECT_EQ(app->getSharedProjectDatabase(), store) << "a store on its own file stays";
  // A worker that took the old store before still finds it open.
  EXPECT_EQ(before->findProjectById(work.id).id, 0);
  app->clearUsers();
}

// ---- Users ----

TEST(AppDelegateUsers, OneObjectPerExactName) {
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* mika = app->getUser("mika");
  EXPECT_EQ(app->getUser("mika"), mika);
  // Names are compared as they are, without trimming, and the empty name has an object of its own.
  EXPECT_NE(app->getUser("mika "), mika) << "a trailing space is another user";
  EXPECT_NE(app->getUser(""), mika);
  EXPECT_EQ(app->getUser(""), app->getUser(""));
  app->setCurrentUser("mika");
  EXPECT_EQ(app->getCurrentUser(), mika);
  EXPECT_EQ(mika->getName(), "mika");
}

TEST(AppDelegateUsers, MakingAUserCurrentRemembersItAndGivesItItsFolder) {
  AppDelegate* app = AppDelegate::getInstance();
  app->setCurrentUser("sora");
  EXPECT_EQ(app->getCurrentUserName(), "sora");
  // The name is stored for the next launch, and the folder is created in the same call, which is
  // what makes hasAnyUser true.
  EXPECT_EQ(stored("username"), "sora");
  EXPECT_TRUE(exists(platform::getApplicationSupportPath("users/sora/userdata")));
  EXPECT_TRUE(PEUser::hasAnyUser());
  app->setCurrentUser("");
  EXPECT_EQ(stored("username"), "");
  EXPECT_EQ(app->getCurrentUserName(), "");
}

TEST(AppDelegateUsers, DeletingAUserRemovesItsFolderAndObject) {
  AppDelegate* app = AppDelegate::getInstance();
  // The folder is moved into the cache root first.
  platform::initPlatform();
  app->setCurrentUser("mika");
  const std::string folder = app->getUserFolder("mika");
  std::ofstream(folder + "/userdata/settings.json") << "{}";
  PEUser* before = app->getUser("mika");
  // Counted after the user's object has been made, so the deletion must lower the count by exactly
  // one.
  const size_t users = app->getUserCount();
  app->deleteUser("mika");
  EXPECT_FALSE(exists(folder));
  EXPECT_EQ(app->getUserCount(), users - 1);
  EXPECT_EQ(app->getCurrentUserName(), "mika") << "the caller chooses the next user";
  // Nothing of the user is left in the cache root either.
  const std::string cache = platform::getCachesPath("");
  // The folder is first moved here and then deleted, so an empty cache root shows that the second
  // step finished too.
  EXPECT_TRUE(std::filesystem::is_empty(cache));
  static_cast<void>(before);
  app->deleteUser("nobody");  // a missing folder is no error
}

TEST(AppDelegateUsers, WhenTheFolderCannotBeMovedItIsDeletedInPlace) {
  AppDelegate* app = AppDelegate::getInstance();
  app->setCurrentUser("mika");
  const std::string folder = app->getUserFolder("mika");
  std::ofstream(folder + "/userdata/settings.json") << "{}";
  // No cache root to move into.
  ASSERT_FALSE(exists(platform::getCachesPath("")));
  // Without a cache root the move fails, and the deletion has to fall back to the folder where it
  // stands, leaving the parent folder "users" alone.
  app->deleteUser("mika");
  EXPECT_FALSE(exists(folder));
  EXPECT_TRUE(exists(platform::getApplicationSupportPath("users")));
}

TEST(AppDelegateUsers, ANameThatIsNotOneFolderNameIsRefused) {
  AppDelegate* app = AppDelegate::getInstance();
  app->setCurrentUser("keep");
  const std::string root = platform::getApplicationSupportPath("");
  platform::createDirectories(root + "/userdata");
  // A marker in the shared folder reveals a deletion that climbs out of "users".
  std::ofstream(root + "/userdata/marker") << "x";
  // Joined to the users folder, these names would point elsewhere: "" and "." at the folder of all
  // users, ".." and "a/../.." at the root above it, and "keep/userdata" inside another user's
  // folder. A deletion that took them as they are would remove far more than one user.
  for (const char* name : {"", ".", "..", "../users", "keep/userdata", "/", "a/../.."}) {
    app->deleteUser(name);
    EXPECT_TRUE(exists(root + "/users/keep/userdata")) << "\"" << name << "\"";
    EXPECT_TRUE(exists(root + "/userdata/marker")) << "\"" << name << "\"";
    EXPECT_TRUE(exists(root + "/users")) << "\"" << name << "\"";
  }
}

// ---- Clearing every cache ----

class AppDelegateCaches : public LaunchedTest {};

TEST_F(AppDelegateCaches, TheMainThreadStepsAreDoneBeforeACompletionPostedAfterwards) {
  ASSERT_TRUE(launch());
  app->setCurrentUser("mika");
  PEUser* user = app->getCurrentUser();
  user->setScrollOffset("projects", 120.0f);
  engine::TextureCache* textures = director->getTextureCache();
  // The texture is loaded under the same name that is looked up later, and it has to be in the
  // cache beforehand for its removal to mean something.
  ASSERT_NE(textures->addImage("spritesheet/spritesheet-tolva.png"), nullptr);
  const std::string cached = platform::getCachesPath("leftover.bin");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the worker starts.
  std::ofstream(cached) << "x";
  const std::string work = app->getProjectFolder(30000001, "works");
  platform::createDirectories(work);

  // The worker is joined before a frame runs. This separates the two halves: files are deleted on
  // the calling thread, while the scroll offsets and textures are left to the main thread.
  std::thread worker([this] { app->clearAllCaches(); });
  worker.join();
  // The worker's own steps are done; the main thread's wait for the frame.
  EXPECT_FALSE(exists(cached));
  EXPECT_FALSE(exists(work));
  // These two have to be untouched still, since the main thread has not run a frame since the
  // call.
  EXPECT_TRUE(user->hasScrollOffset("projects"));
  EXPECT_NE(textures->getTextureForKey("spritesheet/spritesheet-tolva.png"), nullptr);

  bool completed = false;
  bool stepsDoneFirst = false;
  // Posted after the clearing's own steps and so run after them. The captured locals stay valid
  // because the frame below runs the function before the test returns.
  director->getScheduler()->performFunctionInEngineThread([&] {
    completed = true;
    // The state is read inside the posted function; after the frame both would be cleared whatever
    // the order had been.
    stepsDoneFirst = !user->hasScrollOffset("projects") &&
                     textures->getTextureForKey("spritesheet/spritesheet-tolva.png") == nullptr;
  });
  frames(1);
  EXPECT_TRUE(completed);
  EXPECT_TRUE(stepsDoneFirst);
}

}  // namespace
}  // namespace shelltest
