// The worker frame of the project service on a headless scheduler: workers
// are held by the test and run when it says, so the order of launches,
// completions, supersedes and the service's end is chosen exactly.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "app/projects/WorkersFixture.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/UploadRecorder.h"
#include "utils/PEZipUtils.h"

namespace projectstest {
namespace {

using PEProjectWorkersTest = WorkersTest;

// Workers answering from their completion with the engine's texture cache in
// use, on a recording GPU.
class PEProjectWorkersTexturesTest : public PEProjectWorkersTest {
 protected:
  // The textures go while device, a member, is still alive: gtest calls TearDown before it
  // destroys the fixture.
  void TearDown() override {
    PEProjectWorkersTest::TearDown();
    cache()->removeAllTextures();
  }

  static engine::TextureCache* cache() { return engine::Director::getInstance()->getTextureCache(); }

  // Puts a 1x1 picture into the cache under the key of project 20000001's thumbnail without
  // reading a file, so the tests can tell by the key whether the cache was dropped.
  void cacheThumbnail() {
    const unsigned char pixel[4] = {10, 20, 30, 255};
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(pixel, sizeof(pixel), 1, 1, 8));
    EXPECT_NE(cache()->addImage(image, kThumbnail), nullptr);
    // new gave this function one reference, which it gives back here.
    image->release();
  }

  static constexpr const char* kThumbnail = "project20000001/thumbnail.png";
  enginetest::ScopedUploadDevice device;
};

// A request's callback sits in a slot of its kind. Launching a newer restore takes the slot over
// and answers the older callback with SUPERSEDED inside that launch, while the older worker stays
// in held and runs later.
TEST_F(PEProjectWorkersTest, ANewerRequestSupersedesAndAnOldCompletionLeavesItPending) {
  std::vector<Result> first, second;
  EXPECT_TRUE(manager->restoreProjects(recordInto(first)));
  EXPECT_TRUE(first.empty()) << "nothing answers inside the launcher";
  EXPECT_TRUE(manager->restoreProjects(recordInto(second)));
  EXPECT_EQ(first, std::vector<Result>{PEProjectManager::SUPERSEDED});
  ASSERT_EQ(held.size(), 2u) << "a newer request never stops an older worker";

  // The older worker ends first: its completion must not report the newer
  // request's unfinished work as done.
  runWorker(0);
  // A worker ends in two steps: runWorker() runs its body, and its completion waits for
  // drainMainThread(). The second request is still unanswered after both steps of the first
  // worker, so a completion must know which request it belongs to.
  drainMainThread();
  EXPECT_TRUE(second.empty());
  runWorker(1);
  drainMainThread();
  EXPECT_EQ(second, std::vector<Result>{PEProjectManager::OK});
  EXPECT_EQ(first.size(), 1u);
}

TEST_F(PEProjectWorkersTest, EmitOnResultAnswersThePendingRequestOnceAndItsCompletionCallsNothing) {
  std::vector<Result> results;
  manager->restoreProjects(recordInto(results));
  // Answering takes the callback out of its slot, so neither the completion below nor the second
  // emitOnResult() finds anything to call.
  manager->emitOnResult(PEProjectManager::SUPERSEDED);
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::SUPERSEDED});
  runHeld();
  EXPECT_EQ(results.size(), 1u);
  manager->emitOnResult(PEProjectManager::OK);
  EXPECT_EQ(results.size(), 1u) << "an empty slot answers nothing";
}

TEST_F(PEProjectWorkersTest, ListAndRestoreSlotsAreAnsweredTogether) {
  std::vector<Result> restore;
  std::vector<Result> list;
  manager->restoreProjects(recordInto(restore));
  manager->getProjects(
      [&](Result result, const std::vector<PEProjectRef*>& projects) {
        // An answer that does not come from the worker brings an empty list.
        EXPECT_TRUE(projects.empty());
        list.push_back(result);
      },
      false);
  // The result is handed on as given, and one call serves both slots.
  manager->emitOnResult(PEProjectManager::NOT_FOUND);
  EXPECT_EQ(restore, std::vector<Result>{PEProjectManager::NOT_FOUND});
  EXPECT_EQ(list, std::vector<Result>{PEProjectManager::NOT_FOUND});
  runHeld();
  EXPECT_EQ(restore.size(), 1u);
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(PEProjectWorkersTest, ARefusedThreadAnswersNotCreatedOnTheMainThreadLater) {
  // std::thread's constructor throws this error when the system has no thread to give, so the
  // starter stands for that refusal.
  PEProjectManager::setWorkerStarter([](std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  std::vector<Result> results;
  // The launcher still returns true, and the exception does not leave it: the failure arrives
  // through the callback like any other result.
  EXPECT_TRUE(manager->restoreProjects(recordInto(results)));
  EXPECT_TRUE(results.empty()) << "never inside the launcher";
  drainMainThread();
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::NOT_CREATED});

  // The list is not left marked as being restored: a later restore runs.
  PEProjectManager::setWorkerStarter([this](std::function<void()> body) { held.push_back(std::move(body)); });
  manager->restoreProjects(recordInto(results));
  runHeld();
  EXPECT_EQ(results, (std::vector<Result>{PEProjectManager::NOT_CREATED, PEProjectManager::OK}));
}

TEST_F(PEProjectWorkersTest, AServiceDestroyedWhileItsWorkerRunsIsNeverTouched) {
  const std::string folder = halcytest::makeTemporaryFolder("service");
  // A service of its own, since the test destroys it in mid-work; the starter is set for the
  // class, so its worker lands in held as well.
  std::unique_ptr<PEProjectManager> service(PEProjectManager::create(folder));
  ASSERT_NE(service, nullptr);
  std::vector<Result> results;
  service->restoreProjects(recordInto(results));
  service.reset();
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::SUPERSEDED}) << "the end answers what is pending";
  // The worker runs on a real thread after its service is gone.
  std::thread worker(std::move(held[0]));
  worker.join();
  // held[0] was moved into the thread, and calling a moved-from std::function may throw, so the
  // entry is dropped.
  held.clear();
  drainMainThread();
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(PEProjectWorkersTest, RealThreadsCompleteOnTheMainThread) {
  // With no starter set, the service launches real threads.
  PEProjectManager::setWorkerStarter(nullptr);
  std::vector<Result> results;
  // Atomic because the test is about which thread runs the callback: from a wrong thread a plain
  // bool would be a data race.
  std::atomic<bool> done{false};
  const std::thread::id mainThread = std::this_thread::get_id();
  manager->restoreProjects([&](Result result) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    results.push_back(result);
    done = true;
  });
  drainUntil([&] { return done.load(); });
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::OK});
}

TEST_F(PEProjectWorkersTest, RealWorkersOfEveryFileSlotRunTogether) {
  PEProjectManager::setWorkerStarter(nullptr);
  PEProjectRef* first = ownProject(20000001);
  PEProjectRef* second = ownProject(20000002);
  // The completions release the sources, also those of superseded requests,
  // so the counts tell when every worker has ended.
  const auto firstCount = first->getReferenceCount();
  const auto secondCount = second->getReferenceCount();
  const std::thread::id mainThread = std::this_thread::get_id();
  int answered = 0;
  std::vector<int> copies;
  // Shared by the callbacks below. A plain counter is enough as long as they run on the main
  // thread, which is checked first.
  const auto onMain = [&] {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    ++answered;
  };
  manager->restoreProjects([&](Result result) {
    onMain();
    EXPECT_EQ(result, PEProjectManager::OK);
  });
  manager->backupProject(first, [&](Result result, const std::string&) {
    onMain();
    EXPECT_EQ(result, PEProjectManager::OK);
  });
  manager->getProjects([&](Result, const std::vector<PEProjectRef*>&) { onMain(); }, false);
  // Two copies from other services' points of view: the second one
  // supersedes the first, and both workers write the store and the list.
  for (PEProjectRef* source : {first, second}) {
    // The second launch answers the first copy's callback with a result other than OK, and so
    // copies ends up with one id.
    manager->cloneProject(source, "", "projects", [&](Result result, const std::string&, PEProjectRef* made) {
      onMain();
      if (result == PEProjectManager::OK) copies.push_back(made->id);
    });
  }
  // Five answers: the restore, the backup, the list and the two copies. They do not prove that the
  // workers are done, since the first copy was answered when it was superseded; the reference
  // counts below do.
  EXPECT_TRUE(drainUntil([&] { return answered == 5; })) << answered;
  ASSERT_TRUE(drainUntil([&] {
    return first->getReferenceCount() == firstCount && second->getReferenceCount() == secondCount;
  })) << "a worker never ended";
  EXPECT_EQ(store->findProjectById(20000003).id, 20000003) << "the superseded copy was made all the same";
  ASSERT_EQ(copies.size(), 1u);
  // Ids follow the order of the launches, whichever worker ends first: 20000003 for the superseded
  // copy, 20000004 for this one.
  EXPECT_EQ(copies[0], 20000004);
  EXPECT_TRUE(std::filesystem::exists(app()->getSnapshotPath(20000001)));
}

TEST_F(PEProjectWorkersTest, EmitOnResultLeavesARunningBackupPendingAndItsCompletionDeliversTheArchive) {
  PEProjectRef* project = ownProject(20000001);
  std::vector<TextAnswer> backup;
  std::vector<Result> restore;
  EXPECT_TRUE(manager->backupProject(project, recordTextInto(backup)));
  manager->restoreProjects(recordInto(restore));
  // This call answers the restore's slot but passes over the backup's, so the path of the archive
  // still arrives from the completion.
  manager->emitOnResult(PEProjectManager::SUPERSEDED);
  EXPECT_EQ(restore, std::vector<Result>{PEProjectManager::SUPERSEDED});
  EXPECT_TRUE(backup.empty()) << "a backup or an export still runs; its callback waits for it";

  runHeld();
  const std::string archive = app()->getSnapshotPath(20000001);
  ASSERT_EQ(backup, (std::vector<TextAnswer>{{PEProjectManager::OK, archive}}));
  EXPECT_TRUE(isValidZip(archive));
  // With no language file in the folder the backup copy is made from project.json; the next test
  // has project-en.json, which then takes its place.
  EXPECT_EQ(readText(userdata() + "/projects/project20000001/project_backup.json"),
            R"({"attributes":{"name":"mine"}})");
  EXPECT_EQ(restore.size(), 1u);
}

TEST_F(PEProjectWorkersTest, TheSnapshotHoldsTheWholeFolderAndTheLanguageFileAsBackup) {
  PEProjectRef* project = ownProject(20000002);
  const std::string folder = userdata() + "/projects/project20000002";
  writeText(folder + "/project-en.json", R"({"lang":"en"})");
  writeText(folder + "/images/1/image.png", "pixels");
  std::vector<TextAnswer> answers;
  manager->backupProject(project, recordTextInto(answers));
  runHeld();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(readText(folder + "/project_backup.json"), R"({"lang":"en"})");

  const std::string unpacked = halcytest::makeTemporaryFolder("snapshot");
  ASSERT_GT(unzip(answers[0].text, unpacked, {}, 1), 0);
  // project_backup.json is among the packed files, so it must be written before the archive is
  // made.
  for (const char* name : {"project.json", "project-en.json", "project_backup.json", "images/1/image.png"})
    EXPECT_EQ(readText(unpacked + "/" + name), readText(folder + "/" + name)) << name;

  // A second backup replaces the archive.
  writeText(folder + "/project-en.json", R"({"lang":"en","v":2})");
  manager->backupProject(project, recordTextInto(answers));
  runHeld();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].text, answers[0].text);
  // The path is the same as before, so the content has to be compared, and in a fresh folder:
  // leftovers of the first unpacking could hide a missing file.
  const std::string again = halcytest::makeTemporaryFolder("snapshot2");
  ASSERT_GT(unzip(answers[1].text, again, {}, 1), 0);
  EXPECT_EQ(readText(again + "/project-en.json"), R"({"lang":"en","v":2})");
}

TEST_F(PEProjectWorkersTest, ANewerBackupSupersedesWithAnEmptyTextAndTheOlderCompletionLeavesItPending) {
  PEProjectRef* first = ownProject(20000001);
  PEProjectRef* second = ownProject(20000002);
  std::vector<TextAnswer> older, newer;
  manager->backupProject(first, recordTextInto(older));
  manager->backupProject(second, recordTextInto(newer));
  // A superseded backup has no archive to name, hence the empty text.
  EXPECT_EQ(older, (std::vector<TextAnswer>{{PEProjectManager::SUPERSEDED, ""}}));
  runWorker(0);
  drainMainThread();
  EXPECT_TRUE(newer.empty()) << "the first backup's end is not the second's";
  runWorker(1);
  drainMainThread();
  EXPECT_EQ(newer, (std::vector<TextAnswer>{{PEProjectManager::OK, app()->getSnapshotPath(20000002)}}));
  EXPECT_EQ(older.size(), 1u);
}

TEST_F(PEProjectWorkersTest, TheLauncherKeepsTheHandleUntilTheCompletionHasRun) {
  PEProjectRef* project = ownProject(20000001);
  // Counts are compared with this start value n. The two launches take it to n+1 and n+2, the
  // first worker's body leaves it at n+2, its completion lowers it to n+1, and the second worker's
  // end brings it back to n.
  const auto before = project->getReferenceCount();
  std::vector<TextAnswer> answers;
  manager->backupProject(project, recordTextInto(answers));
  EXPECT_EQ(project->getReferenceCount(), before + 1);
  // Superseded, the request still holds it: its worker runs on.
  manager->backupProject(project, recordTextInto(answers));
  EXPECT_EQ(project->getReferenceCount(), before + 2);
  runWorker(0);
  EXPECT_EQ(project->getReferenceCount(), before + 2) << "released on the main thread only";
  drainMainThread();
  EXPECT_EQ(project->getReferenceCount(), before + 1);
  runHeld();
  EXPECT_EQ(project->getReferenceCount(), before);
}

TEST_F(PEProjectWorkersTest, ARefusedThreadAnswersABackupWithNotCreatedAndNoText) {
  PEProjectRef* project = ownProject(20000001);
  PEProjectManager::setWorkerStarter([](std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  const auto before = project->getReferenceCount();
  std::vector<TextAnswer> answers;
  manager->backupProject(project, recordTextInto(answers));
  EXPECT_TRUE(answers.empty()) << "never inside the launcher";
  drainMainThread();
  EXPECT_EQ(answers, (std::vector<TextAnswer>{{PEProjectManager::NOT_CREATED, ""}}));
  // The refused launch had taken its reference too, and has to give it back along with the answer.
  EXPECT_EQ(project->getReferenceCount(), before);
}

TEST_F(PEProjectWorkersTest, TheServiceEndAnswersEverySlotButTheTextSlotAndLaterCompletionsCallNothing) {
  PEProjectRef* project = ownProject(20000001);
  const std::string folder = halcytest::makeTemporaryFolder("service");
  std::unique_ptr<PEProjectManager> service(PEProjectManager::create(folder));
  ASSERT_NE(service, nullptr);
  std::vector<Result> restore, list;
  std::vector<TextAnswer> backup;
  service->restoreProjects(recordInto(restore));
  service->backupProject(project, recordTextInto(backup));
  service->getProjects([&](Result result, const std::vector<PEProjectRef*>&) { list.push_back(result); },
                       false);
  // The end answers the restore and list slots inside reset(). Unlike emitOnResult(), which leaves
  // a backup waiting for its completion, it discards the backup's callback, and the completion
  // that runs later has nothing to deliver to.
  service.reset();
  EXPECT_EQ(restore, std::vector<Result>{PEProjectManager::SUPERSEDED});
  EXPECT_EQ(list, std::vector<Result>{PEProjectManager::SUPERSEDED});
  EXPECT_TRUE(backup.empty()) << "a pending backup is dropped uncalled";

  // Read after the service is gone, the count still includes the backup's reference, because its
  // worker has yet to run.
  const auto kept = project->getReferenceCount();
  runHeld();
  EXPECT_EQ(restore.size(), 1u);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(backup.empty());
  EXPECT_EQ(project->getReferenceCount(), kept - 1) << "the handle is released with no service left";
}

TEST_F(PEProjectWorkersTexturesTest, ARestoreDropsTheTexturesBeforeItsCallbackAndABackupKeepsThem) {
  PEProjectRef* project = ownProject(20000001);
  cacheThumbnail();
  // This flag starts false and cachedAtRestore starts true, each the value its check rejects, so a
  // callback that never ran cannot pass.
  bool cachedAtBackup = false;
  manager->backupProject(project, [&](Result, const std::string&) {
    cachedAtBackup = cache()->getTextureForKey(kThumbnail) != nullptr;
  });
  runHeld();
  EXPECT_TRUE(cachedAtBackup) << "a backup changes no picture";
  EXPECT_NE(cache()->getTextureForKey(kThumbnail), nullptr);

  bool cachedAtRestore = true;
  manager->restoreProjects([&](Result) { cachedAtRestore = cache()->getTextureForKey(kThumbnail) != nullptr; });
  runHeld();
  EXPECT_FALSE(cachedAtRestore) << "the callback must find the restored pictures read anew";

  // A restore answered early still drops them when its worker ends.
  cacheThumbnail();
  std::vector<Result> results;
  manager->restoreProjects(recordInto(results));
  manager->emitOnResult(PEProjectManager::SUPERSEDED);
  // The answer alone leaves the cache as it is; the textures go when the restore's worker ends,
  // even with nobody left to call.
  EXPECT_NE(cache()->getTextureForKey(kThumbnail), nullptr);
  runHeld();
  EXPECT_EQ(cache()->getTextureForKey(kThumbnail), nullptr);
  EXPECT_EQ(results.size(), 1u);
}

}  // namespace
}  // namespace projectstest
