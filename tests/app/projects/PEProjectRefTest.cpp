// The project handle: its defaults, names per language, ids, review labels,
// availability window, classroom and template tests, and what the list
// loader fills in from list entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/projects/ProjectsFixture.h"
#include "projects/PEProjectRef.h"
#include "utils/PETimeUtils.h"

namespace projectstest {
namespace {

// Checks the project handle mostly without files: a handle is created, its public fields are set
// directly, and the answers derived from them are compared with tables. Those answers cover names,
// server ids, review labels, the availability window, template copies and turn-in states. The last
// test takes the other way in, writing a list file and letting the manager fill the handles from
// its entries. Names depend on the app's language and the window on the mock clock, so both are
// set before the calls that use them.
class PEProjectRefTest : public ProjectsTest {
 protected:
  static SelectorInfo selectorOf(const std::string& name, PEProjectSelectorType type) {
    SelectorInfo info;
    info.name = name;
    info.type = type;
    return info;
  }

  std::vector<PEProjectRef*> load() {
    std::vector<PEProjectRef*> loaded;
    // The callback fills a local variable by reference, so this works only while getProjects calls
    // back before it returns. The result code is ignored; a failed load shows up as a wrong number
    // of projects.
    manager->getProjects([&](Result, const std::vector<PEProjectRef*>& projects) { loaded = projects; },
                         true);
    return loaded;
  }

  using Result = PEProjectManager::Result;
};

TEST_F(PEProjectRefTest, CreationDefaults) {
  PEProjectRef* project = PEProjectRef::create(25000001, "Mine");
  EXPECT_EQ(project->names, (std::map<std::string, std::string>{{"en", "Mine"}}));
  // These three start at -1 because 0 is a real value: a review status of 0 makes a project
  // shared, as the label test checks.
  EXPECT_EQ(project->reviewStatus, -1);
  EXPECT_EQ(project->reviewReason, -1);
  EXPECT_EQ(project->index, -1);
  for (int number : {project->originalProjectId, project->sharedProjectId, project->star, project->lesson,
                     project->blockCount, project->viewCount, project->likeCount, project->remixCount,
                     project->parentProjectId}) {
    EXPECT_EQ(number, 0);
  }
  EXPECT_EQ(project->startAt, 0);
  EXPECT_EQ(project->endAt, 0);
  for (bool flag :
       {project->editable, project->canRemix, project->restorable, project->hasSavedata, project->isNew,
        project->lock, project->hidden, project->liked, project->allowRemix, project->disableAllowRemix,
        project->disableShare, project->allowPeel, project->hasTeacherEdited, project->recommended,
        project->uploadPending, project->collaboration}) {
    EXPECT_FALSE(flag);
  }
  EXPECT_FALSE(project->selector.has_value());
  EXPECT_EQ(project->getSelectorName(), "");
  EXPECT_EQ(project->getReturnSelectorName(), "");
  // An own project that was never shared has no server id, so the next call falls back to the
  // local one.
  EXPECT_EQ(project->getServerId(), 0);
  EXPECT_EQ(project->getServerOrLocalId(), 25000001);
  EXPECT_EQ(project->getCurrentProjectId(), 25000001);
}

TEST_F(PEProjectRefTest, NamesStayUnderTheLanguageOfTheirCreation) {
  PEProjectRef* project = PEProjectRef::create(20000001, "Cat");
  app()->setLanguage(engine::LanguageType::JAPANESE);
  EXPECT_EQ(project->getName(""), "");  // a new, empty "ja" entry
  EXPECT_EQ(project->getName("en"), "Cat");
  // An empty language means the current one, so this fills the "ja" entry and leaves "en" alone.
  project->setName("ねこ", "");
  EXPECT_EQ(project->getNamesJson().serialize(), R"({"en":"Cat","ja":"ねこ"})");
  EXPECT_EQ(project->getNames().serialize(), project->getNamesJson().serialize());
  app()->setLanguage(engine::LanguageType::ENGLISH);
}

TEST_F(PEProjectRefTest, ServerIds) {
  PEProjectRef* work = PEProjectRef::create(30000005, "w");
  work->sharedProjectId = 42;
  // A work's own id is already its server id, so the 42 is ignored. An own project answers with
  // its sharedProjectId instead.
  EXPECT_EQ(work->getServerId(), 30000005);
  PEProjectRef* own = PEProjectRef::create(20000002, "o");
  own->sharedProjectId = 30000077;
  EXPECT_EQ(own->getServerId(), 30000077);
  EXPECT_EQ(own->getServerOrLocalId(), 30000077);
}

TEST_F(PEProjectRefTest, ReviewLabels) {
  // The first two rows differ only in sharedProjectId: without it, and without a barcode, status 2
  // gives no label. Reasons 501 and 502 refine the text of status 2, and reason 0 falls back to
  // plain "Check". With a barcode, statuses 6 and 7 are labelled even though the project has no
  // shared id.
  const struct {
    int sharedProjectId;
    std::string barcode;
    int status, reason;
    std::string expected;
  } cases[] = {
      {0, "", 2, 502, ""},  // never shared, no contest
      {30000001, "", 2, 502, "Check audio"},
      {30000001, "", 2, 501, "Check image"},
      {30000001, "", 2, 0, "Check"},
      {30000001, "", 4, -1, "Check"},
      {0, "1234567890123", 6, -1, "Waiting for Entry"},
      {0, "1234567890123", 7, -1, "Entried"},
      {30000001, "", 3, -1, ""},
      {30000001, "", 5, -1, ""},
      {30000001, "", -1, -1, ""},
  };
  for (const auto& c : cases) {
    PEProjectRef* project = PEProjectRef::create(20000001, "p");
    project->sharedProjectId = c.sharedProjectId;
    project->contestBarcode = c.barcode;
    project->reviewStatus = c.status;
    project->reviewReason = c.reason;
    EXPECT_EQ(project->getReviewStatusText(), c.expected) << c.status << "/" << c.reason;
  }
  PEProjectRef* project = PEProjectRef::create(20000001, "p");
  // These answers follow reviewStatus alone, as sharedProjectId is still 0: -1 and 5 are not
  // shared, 0 is. Status 5 still counts as having a review status.
  EXPECT_FALSE(project->isShared());
  project->reviewStatus = 5;
  EXPECT_FALSE(project->isShared());
  EXPECT_TRUE(project->hasReviewStatus());
  project->reviewStatus = 0;
  EXPECT_TRUE(project->isShared());
  project->sharedProjectId = 30000009;
  EXPECT_TRUE(project->canUpdateShare());
  project->reviewStatus = 4;
  EXPECT_FALSE(project->canUpdateShare());
}

TEST_F(PEProjectRefTest, WindowIncludesBothBoundsOnTheMockClock) {
  setMockTime("20261216-120000");
  // Read after the mock time is set, so the rows built from it match the clock the handle sees. It
  // must not be 0, because 0 as the time asked about means the current time.
  const int64_t now = static_cast<int64_t>(getCurrentTime());
  ASSERT_GT(now, 0);
  // Only when both bounds are 0 is the project open at any time. A start of 100 with an end of 0
  // is closed even at 101, since that 0 is not read as "no end"; a start of 0 with an end of 200
  // is open up to and including 200.
  const struct {
    int64_t startAt, endAt, at;
    bool available;
  } cases[] = {
      {0, 0, 0, true},
      {0, 0, 123, true},
      {100, 0, 101, false},
      {100, 0, 5000000000LL, false},
      {0, 200, 150, true},
      {0, 200, 200, true},
      {0, 200, 201, false},
      {100, 200, 100, true},
      {100, 200, 99, false},
      {now, now, 0, true},
      {now + 1, now + 9, 0, false},
      {now - 9, now - 1, 0, false},
      {now - 9, now, 0, true},
  };
  for (const auto& c : cases) {
    PEProjectRef* project = PEProjectRef::create(1, "c");
    project->startAt = c.startAt;
    project->endAt = c.endAt;
    EXPECT_EQ(project->isAvailableAt(c.at), c.available) << c.startAt << ".." << c.endAt << " at " << c.at;
  }
}

TEST_F(PEProjectRefTest, TemplateCopiesAndTurnIns) {
  const SelectorInfo mine = selectorOf("projects", MINE);
  const SelectorInfo course = selectorOf("course1", COURSE);
  // 10000300 and 10000399 count as templates but 10000301 does not, so this is no plain range
  // test. The copy must also be unlocked and lie under a selector of type MINE; the same id fails
  // with a course selector or none.
  const struct {
    int original;
    const SelectorInfo* selector;
    bool lock, expected;
  } cases[] = {
      {10000301, &mine, false, false},   {10000300, &mine, false, true},    {10000399, &mine, false, true},
      {10000400, &mine, false, false},   {10000300, &course, false, false}, {10000300, &mine, true, false},
      {10000300, nullptr, false, false},
  };
  for (const auto& c : cases) {
    PEProjectRef* project = PEProjectRef::create(20000001, "t");
    project->originalProjectId = c.original;
    project->setSelector(c.selector);
    project->lock = c.lock;
    EXPECT_EQ(project->isTemplateCopy(), c.expected) << c.original;
  }

  // Turning in needs both ids and an exact state: "CREATED" with a trailing space fails. Being an
  // assignment depends on the assignment id alone.
  const struct {
    std::string assignment, submission, state;
    bool canTurnIn, turnedIn, returned;
  } classroom[] = {
      {"a", "s", "CREATED", true, false, false},   {"a", "s", "RECLAIMED_BY_STUDENT", true, false, false},
      {"a", "", "CREATED", false, false, false},   {"", "s", "CREATED", false, false, false},
      {"a", "s", "CREATED ", false, false, false}, {"a", "s", "TURNED_IN", false, true, false},
      {"a", "s", "RETURNED", false, false, true},
  };
  for (const auto& c : classroom) {
    PEProjectRef* project = PEProjectRef::create(20000001, "t");
    project->assignmentId = c.assignment;
    project->submissionId = c.submission;
    project->submissionState = c.state;
    EXPECT_EQ(project->canTurnIn(), c.canTurnIn) << c.state;
    EXPECT_EQ(project->isTurnedIn(), c.turnedIn) << c.state;
    EXPECT_EQ(project->isReturned(), c.returned) << c.state;
    EXPECT_EQ(project->isAssignment(), !c.assignment.empty());
  }
}

TEST_F(PEProjectRefTest, SelectorAndContentsPath) {
  PEProjectRef* project = PEProjectRef::create(10000020, "c");
  EXPECT_EQ(project->getContentsPath(), "/contents//10000020");
  const SelectorInfo course = selectorOf("course1", COURSE);
  project->setSelector(&course);
  EXPECT_EQ(project->getContentsPath(), "/contents/course1/10000020");
  EXPECT_EQ(project->getContentUrlPath(), project->getContentsPath());
  project->setReturnSelectorName("samples");
  EXPECT_EQ(project->getReturnSelectorName(), "samples");

  const SelectorInfo together = selectorOf("school", COLLABORATION);
  project->setSelector(&together);
  EXPECT_TRUE(project->collaboration);
  // A null selector changes nothing, neither the mark nor the name "school". Only a real selector
  // of another type clears the mark.
  project->setSelector(nullptr);
  EXPECT_TRUE(project->collaboration) << "no selector leaves the mark";
  EXPECT_EQ(project->getSelectorName(), "school");
  project->setSelector(&course);
  EXPECT_FALSE(project->collaboration);
}

TEST_F(PEProjectRefTest, FilledFromListEntries) {
  for (int id : {20000001, 20000002, 20000003}) makeProjectFolder(id);
  // The values are all texts, so flags are judged as text: "no" and even "" mean true, and only
  // "0" means false. A number that cannot be read, like the view count "x", becomes 0.
  writeList("projects",
            R"([{"id":"20000001","name":"a","index":"4","collaboration":"no","lock":"","liked":"0"},)"
            R"({"id":"20000002","name":"b","protected":"","review_reason":"6","collaboration":"0"},)"
            R"({"id":"20000003","name":"c","view":"x"}])");
  const auto projects = load();
  ASSERT_EQ(projects.size(), 3u);
  EXPECT_EQ(projects[0]->index, 4);
  EXPECT_EQ(projects[1]->index, -1) << "no \"index\"";
  EXPECT_TRUE(projects[0]->collaboration) << "every text but \"0\" is true";
  EXPECT_TRUE(projects[0]->lock) << "even the empty text";
  EXPECT_FALSE(projects[0]->liked);
  EXPECT_FALSE(projects[1]->collaboration);
  // A new handle is not editable and cannot be remixed, so the loader has to set both, here for an
  // entry that mentions neither. The mere presence of "protected" takes editing away.
  EXPECT_TRUE(projects[0]->editable);
  EXPECT_FALSE(projects[1]->editable) << "\"protected\" of any text";
  EXPECT_TRUE(projects[1]->disableShare);
  EXPECT_EQ(projects[2]->viewCount, 0);
  EXPECT_TRUE(projects[0]->canRemix);
}

}  // namespace
}  // namespace projectstest
