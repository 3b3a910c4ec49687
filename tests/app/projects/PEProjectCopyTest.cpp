// Copies of projects on real folders: the new own project's files, its
// attributes, the origin it records, its row and list entry, and the id it
// gets beside the projects already in the own works folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/projects/WorkersFixture.h"
#include "projects/PEProjectListFile.h"
#include "support/FailingFolder.h"
#include "utils/PEJsonUtils.h"

namespace projectstest {
namespace {

// Each test asks the manager for a copy, lets the held workers run, and then looks at the answer,
// the disk, the store and the list. Answers pile up in one vector that also owns a reference to
// each handle it holds, so a test can read a copied project until TearDown.
class PEProjectCopyTest : public WorkersTest {
 protected:
  struct Copied {
    Result result = PEProjectManager::OK;
    PEProjectRef* project = nullptr;
  };

  // Held work runs first, because a pending copy still answers through a callback that captured
  // this fixture and writes to its vector. Only then are the handles released, so that late
  // answers are covered too. The base class comes last.
  void TearDown() override {
    runHeld();
    for (const Copied& answer : answers) {
      // Superseded and failed copies answer with a null handle, which holds no reference to give
      // back.
      if (answer.project != nullptr) answer.project->release();
    }
    WorkersTest::TearDown();
  }

  // The callback keeps the handle, as a caller that shows it would.
  PEProjectManager::ProjectCallback record() {
    // Suits requests that answer without a reason text; a test that expects a reason has to pass
    // its own callback.
    return [this](Result result, const std::string& text, PEProjectRef* project) {
      EXPECT_TRUE(text.empty());
      // Balanced by the release in TearDown. The worker drops its own reference when it is done,
      // so without this one the stored pointer could outlive the project.
      if (project != nullptr) project->retain();
      answers.push_back({result, project});
    };
  }

  // Copies into the own works and runs the copy to its end.
  PEProjectRef* copy(PEProjectRef* source, const std::string& name = "Copy") {
    // Counting from the earlier size lets a test copy several times while the older answers stay
    // in the vector.
    const size_t before = answers.size();
    EXPECT_TRUE(manager->cloneProject(source, name, "projects", record()));
    runHeld();
    // Without this check a copy that never answered would hand back the previous copy's handle, or
    // read the back of an empty vector. An ASSERT macro can't be used here, because it returns
    // void from the function around it.
    if (answers.size() != before + 1) {
      ADD_FAILURE() << "the copy did not answer once";
      return nullptr;
    }
    EXPECT_EQ(answers.back().result, PEProjectManager::OK);
    // The reference belongs to the answers vector, so callers must not release the handle. It can
    // be null when the copy failed, which is why tests check it before use.
    return answers.back().project;
  }

  // Holds for own works only: the id is looked up under the "projects" selector, where copy() puts
  // everything it makes.
  std::string copyFolder(const PEProjectRef* project) const {
    return app()->getProjectFolder(project->id, "projects");
  }

  // Reads from disk, not from the handle, so it shows what was really written. The result is a
  // value of its own because the parsed document is a temporary, and a missing attributes member
  // comes back as a null value.
  picojson::value attributesOf(const PEProjectRef* project) const {
    return parseJson(readText(copyFolder(project) + "/project.json"), nullptr).get("attributes");
  }

  // In order of arrival, which need not be the order of the requests. Each non-null project here
  // carries one reference taken by record().
  std::vector<Copied> answers;
  // Filled only by the test for folders that refuse writes, one text per failed copy.
  std::vector<std::string> reasons;
};

// An own project passes on its recorded origin when that is a template or a work, and otherwise
// names itself: 20000003 with origin 10000305 gives 10000305, but with origin 1234 gives 20000003.
// A source outside the own range, such as 1234 or 10000302, gives its own id.
TEST_F(PEProjectCopyTest, TheCopyRecordsTheRootOfItsLine) {
  const struct {
    int sourceId;
    const char* selector;
    int sourceOriginal;
    int expected;
  } cases[] = {
      {20000003, "projects", 1234, 20000003},      // an own copy of a sample names the own project
      {20000003, "projects", 10000305, 10000305},  // a copy of a template's copy names the template
      {20000003, "projects", 31000007, 31000007},  // a copy of a remix names the work
      {1234, "samples", 0, 1234},
      {10000302, "course1", 0, 10000302},
  };
  for (const auto& c : cases) {
    PEProjectRef* source = ownProject(c.sourceId, c.selector);
    // Set on the handle after the project is made, so the first three rows can use the same source
    // id and differ only in the origin.
    source->originalProjectId = c.sourceOriginal;
    PEProjectRef* copied = copy(source);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->originalProjectId, c.expected) << c.sourceId << " from " << c.sourceOriginal;
    EXPECT_TRUE(PEProjectManager::isNewProjectId(copied->id));
    EXPECT_EQ(copied->getSelectorName(), "projects");
    // The kept original goes with lines that lead back to a work. Among these rows only 31000007
    // lies above 30000000, so only the third copy has the file.
    EXPECT_EQ(std::filesystem::exists(copyFolder(copied) + "/project_original.json"), c.expected > 30000000);
    EXPECT_FALSE(std::filesystem::exists(copyFolder(copied) + "/project_backup.json"));
  }
}

// The new id has to be free on disk as well as in the counter, or the remix would land in the
// folder of an existing project.
TEST_F(PEProjectCopyTest, ARemixKeepsTheWorkAsItWasAndTakesAnIdFreeAmongTheOwnProjects) {
  // The own works folder already holds projects the counter does not know of.
  makeProjectFolder(20000001);
  makeProjectFolder(20000002);
  // With no row in sequences the counter has no value to go on from, so the folders must decide:
  // 20000001 and 20000002 are taken, which leaves 20000003.
  ASSERT_TRUE(store->query("test", "DELETE FROM sequences", nullptr, nullptr));
  PEProjectRef* work = ownProject(31000000, "works", R"({"attributes":{"name":"Their game"},"characters":[]})");
  PEProjectRef* remix = copy(work, "Remix");
  ASSERT_NE(remix, nullptr);
  EXPECT_EQ(remix->id, 20000003);
  EXPECT_EQ(remix->originalProjectId, 31000000);
  const std::string folder = copyFolder(remix);
  // Both files are equal and the next check finds the new name in project.json, so the kept
  // original carries the rewritten attributes too. Comparing it with the source's own file would
  // fail.
  EXPECT_EQ(readText(folder + "/project_original.json"), readText(folder + "/project.json"));
  EXPECT_EQ(attributesOf(remix).get("name").to_str(), "Remix");
}

// Both kinds of refusal must end alike: one NOT_CREATED answer with its reason, and no folder, row
// or list entry left behind. The last part then proves that the failures don't block a later copy.
TEST_F(PEProjectCopyTest, ARemixThatCannotBeWrittenLeavesNothingAndSaysWhy) {
  using halcytest::FailingFolder;
  const struct {
    FailingFolder::Kind kind;
    const char* reason;
  } cases[] = {
      {FailingFolder::FULL, "The disk is full"},
      {FailingFolder::READ_ONLY, "The folder cannot be written to"},
  };
  // A work of someone else, larger than the room left on the disk.
  PEProjectRef* work =
      ownProject(31000000, "works", R"({"attributes":{"name":"Their game"},"characters":[]})");
  writeText(app()->getProjectFolder(31000000, "works") + "/characters/1/big.png",
            std::string(256 * 1024, 'x'));
  const std::string projectsFolder = app()->getProjectsFolder("projects");
  // The folder must exist before it is made to fail, and it starts out empty, so whatever is
  // listed afterwards came from the copy.
  platform::createDirectories(projectsFolder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Dropping the answers without a release is fine here, since the callback below stores only
    // null handles. The reasons are not cleared, so the checks look at the last one.
    answers.clear();
    {
      FailingFolder failing(projectsFolder, c.kind);
      // Skipping leaves the whole test, including the other row and the good copy at the end.
      if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
      // The request itself succeeds even though the copy can't, because the writing happens later
      // in the worker. record() would not do as the callback, since it expects an empty text.
      ASSERT_TRUE(manager->cloneProject(
          work, "Remix", "projects", [this](Result result, const std::string& text, PEProjectRef* project) {
            EXPECT_EQ(project, nullptr);
            answers.push_back({result, nullptr});
            reasons.push_back(text);
          }));
      // Has to run inside this block: the folder refuses writes only while the FailingFolder
      // object lives, and this call does the writing.
      runHeld();
      // No folder of the copy, whole or in part, under any name.
      EXPECT_TRUE(platform::listDirectory(projectsFolder).empty());
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.back().result, PEProjectManager::NOT_CREATED);
    EXPECT_EQ(reasons.back(), c.reason);
    EXPECT_TRUE(store->getProjectsInSelector("projects").empty());
    EXPECT_EQ(readList("projects").find("Remix"), std::string::npos);
  }
  // Once there is room the same remix is made whole.
  PEProjectRef* remix = copy(work, "Remix");
  ASSERT_NE(remix, nullptr);
  EXPECT_EQ(readText(copyFolder(remix) + "/characters/1/big.png").size(), 256u * 1024);
  // An exact match of the listing also rules out a temporary folder left beside the finished one.
  EXPECT_EQ(platform::listDirectory(projectsFolder),
            std::vector<std::string>{"project" + std::to_string(remix->id)});
}

// The backup belongs to template 10000301. The neighbouring template 10000302 is copied in an
// earlier test and gets none.
TEST_F(PEProjectCopyTest, TheBlankTemplatesCopyKeepsABackup) {
  PEProjectRef* blank = ownProject(10000301, "course1");
  PEProjectRef* copied = copy(blank);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->originalProjectId, 10000301);
  const std::string folder = copyFolder(copied);
  EXPECT_EQ(readText(folder + "/project_backup.json"), readText(folder + "/project.json"));
}

// The source carries one member for each rule: locks set to "1" come out as "0", a title per
// language shrinks to one text, a missing maxInstances is added, and an array passes through
// untouched.
TEST_F(PEProjectCopyTest, AttributesAreRewrittenAsTextsWithTheNewName) {
  PEProjectRef* locked = ownProject(
      20000001, "projects",
      R"({"attributes":{"name":"Old","lock":"1","canScrap":"1","title":{"en":"Title","ja":"題"},"tags":["a"]}})");
  PEProjectRef* copied = copy(locked, "New");
  ASSERT_NE(copied, nullptr);
  const picojson::value attributes = attributesOf(copied);
  EXPECT_EQ(attributes.get("name").to_str(), "New");
  EXPECT_EQ(attributes.get("lock").to_str(), "0");
  EXPECT_EQ(attributes.get("canScrap").to_str(), "0");
  EXPECT_EQ(attributes.get("title").to_str(), "Title") << "the current language's text";
  EXPECT_EQ(attributes.get("maxInstances").to_str(), "100");
  EXPECT_TRUE(attributes.get("tags").is<picojson::array>()) << "what is no text stays as it was";
  EXPECT_EQ(copied->getName(""), "New");

  // The locks are reset only where the source has them; a source without them must not gain a "0".
  PEProjectRef* plain = ownProject(20000010);
  const picojson::value plainAttributes = attributesOf(copy(plain, ""));
  EXPECT_FALSE(plainAttributes.contains("lock"));
  EXPECT_FALSE(plainAttributes.contains("canScrap"));

  // No attributes object: the file is left as it was, name included.
  PEProjectRef* bare = ownProject(20000020, "projects", R"({"characters":[]})");
  PEProjectRef* bareCopy = copy(bare, "Named");
  ASSERT_NE(bareCopy, nullptr);
  EXPECT_EQ(readText(copyFolder(bareCopy) + "/project.json"), R"({"characters":[]})");
  // The handle takes the requested name on its own, so it can differ from a file that has no place
  // for one.
  EXPECT_EQ(bareCopy->getName(""), "Named");
}

// The default name depends on the id, which is only known once the copy has been given one, so the
// expected text is built from the copy. Handle and file must agree on it.
TEST_F(PEProjectCopyTest, AnEmptyNameGivesTheDefaultNameOfTheNewId) {
  PEProjectRef* copied = copy(ownProject(20000001), "");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->getName(""), PEProjectManager::getNewProjectName(copied->id));
  EXPECT_EQ(attributesOf(copied).get("name").to_str(), PEProjectManager::getNewProjectName(copied->id));
}

// A value set on the source handle wins, and the attributes fill in only what is unset. With endAt
// 700 on the handle and "900" in the file the copy gets 700, while startAt is 0 on the handle and
// so takes "50" from the file.
TEST_F(PEProjectCopyTest, FlagsAndTheWindowComeFromTheSourceElseFromTheAttributes) {
  PEProjectRef* flagged = ownProject(20000001);
  flagged->disableShare = true;
  flagged->allowPeel = true;
  flagged->startAt = 100;
  PEProjectRef* copied = copy(flagged);
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->disableShare) << "set on the source, absent from the attributes";
  EXPECT_FALSE(copied->disableAllowRemix);
  EXPECT_TRUE(copied->allowPeel);
  EXPECT_EQ(copied->startAt, 100);
  EXPECT_EQ(copied->endAt, 0);

  PEProjectRef* attributed = ownProject(
      20000010, "projects",
      R"({"attributes":{"disableAllowRemix":"1","hasTeacherEdited":"2","start_at":"50","end_at":"900"}})");
  attributed->endAt = 700;
  PEProjectRef* second = copy(attributed);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->disableAllowRemix);
  EXPECT_FALSE(second->hasTeacherEdited) << "only the text \"1\" sets a flag";
  EXPECT_EQ(second->startAt, 50);
  EXPECT_EQ(second->endAt, 700);
}

// With English as the current language, project-en.json takes the place of project.json, and
// neither the plain file nor the other languages survive in the copy. The English text has no
// attributes object, so it arrives byte for byte.
TEST_F(PEProjectCopyTest, OnlyTheCurrentLanguagesFileComesAlongAsTheProjectFile) {
  PEProjectRef* source = ownProject(20000001, "projects", R"({"attributes":{"name":"plain"}})");
  const std::string sourceFolder = app()->getProjectFolder(20000001, "projects");
  writeText(sourceFolder + "/project-ja.json", R"({"lang":"ja"})");
  writeText(sourceFolder + "/project-en.json", R"({"lang":"en"})");
  writeText(sourceFolder + "/project_backup.json", "{}");
  writeText(sourceFolder + "/images/3/image.png", "pixels");
  PEProjectRef* copied = copy(source);
  ASSERT_NE(copied, nullptr);
  const std::string folder = copyFolder(copied);
  EXPECT_EQ(readText(folder + "/project.json"), R"({"lang":"en"})");
  for (const char* gone : {"project-ja.json", "project-en.json", "project_backup.json"})
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + gone)) << gone;
  EXPECT_EQ(readText(folder + "/images/3/image.png"), "pixels");
  EXPECT_TRUE(std::filesystem::exists(sourceFolder + "/project-ja.json")) << "the source is not changed";
}

TEST_F(PEProjectCopyTest, TheCopyIsStoredAndListedFirst) {
  PEProjectRef* copied = copy(ownProject(20000001), "Listed");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(store->findProjectById(copied->id).name, "Listed");
  // An own source with no recorded origin becomes the origin itself, in the row here and in the
  // list entry below.
  EXPECT_EQ(store->findProjectById(copied->id).original_id, 20000001);
  picojson::value list;
  ASSERT_TRUE(PEProjectListFile::read(listPath("projects"), list));
  const picojson::array entries = PEProjectDatabase::getProjectsArray(list);
  ASSERT_FALSE(entries.empty());
  // The newest copy goes to the front of the list, not to its end.
  EXPECT_EQ(PEProjectListFile::entryId(entries.front()), copied->id);
  EXPECT_EQ(PEProjectListFile::text(entries.front(), "originalProjectId"), "20000001");
}

// The handle is created directly instead of through ownProject, so there is no folder for 20000099
// to copy from. The copy must still get a folder and a named row.
TEST_F(PEProjectCopyTest, AMissingSourceFolderStillGivesANamedProject) {
  PEProjectRef* ghost = PEProjectRef::create(20000099, "ghost");
  ghost->setSelectorInfo(manager->getSelectorInfo("projects"));
  PEProjectRef* copied = copy(ghost, "Ghost copy");
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(copyFolder(copied)));
  EXPECT_EQ(store->findProjectById(copied->id).name, "Ghost copy");
}

// Both requests are made before a worker runs. The second answers the first with SUPERSEDED at
// once, and the first worker's completion must then stay silent instead of answering for the
// second.
TEST_F(PEProjectCopyTest, ANewerCopySupersedesAndEachCompletionAnswersItsOwnRequest) {
  PEProjectRef* source = ownProject(20000001);
  manager->cloneProject(source, "First", "projects", record());
  manager->cloneProject(source, "Second", "projects", record());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].result, PEProjectManager::SUPERSEDED);
  EXPECT_EQ(answers[0].project, nullptr);

  // Workers are run one at a time, since runHeld would finish both and hide which completion gave
  // which answer. The completion reaches the callback only when the main thread's queue is
  // drained.
  runWorker(0);
  drainMainThread();
  EXPECT_EQ(answers.size(), 1u) << "the first copy's end is not the second's";
  EXPECT_TRUE(store->findProjectById(20000002).id == 20000002) << "the superseded copy is still made";
  runWorker(1);
  drainMainThread();
  ASSERT_EQ(answers.size(), 2u);
  ASSERT_NE(answers[1].project, nullptr);
  EXPECT_EQ(answers[1].project->getName(""), "Second");
  EXPECT_EQ(answers[1].project->getReferenceCount(), 1u) << "the worker's reference is gone; the test's stays";
}

// The pending request is answered straight away and forgotten, so the worker that finishes
// afterwards must not answer it again.
TEST_F(PEProjectCopyTest, EmitOnResultAnswersAPendingCopyWithNoHandle) {
  manager->cloneProject(ownProject(20000001), "Copy", "projects", record());
  manager->emitOnResult(PEProjectManager::SUPERSEDED);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].result, PEProjectManager::SUPERSEDED);
  EXPECT_EQ(answers[0].project, nullptr);
  runHeld();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PEProjectCopyTest, NoIdLeftAnswersNotFoundAtOnceAndLeavesAPendingCopy) {
  PEProjectRef* source = ownProject(20000001);
  manager->cloneProject(source, "Pending", "projects", record());
  // 29999999 is the last own id, so the next step of the counter would leave the range. The
  // pending copy already has its id and is not affected.
  ASSERT_TRUE(store->query("test", "UPDATE sequences SET id = 29999999", nullptr, nullptr));
  // The id is sought before the older request is superseded. In the other order a request that
  // can't start would still cancel the pending copy.
  EXPECT_FALSE(manager->cloneProject(source, "None", "projects", record()));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].result, PEProjectManager::NOT_FOUND);
  EXPECT_EQ(held.size(), 1u) << "nothing started";
  runHeld();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].result, PEProjectManager::OK) << "the earlier copy was not superseded";
}

}  // namespace
}  // namespace projectstest
