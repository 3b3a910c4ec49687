// Contests against the API test server: the barcode checks before anything is
// sent, the look-up, the entry with the entrant's details and its package in
// one or two steps, the cancel, and removing a project that is entered.
#include <filesystem>

#include "app/projects/ShareFixture.h"
#include "online/PEUser.h"
#include "utils/PEUrl.h"

namespace projectstest {
namespace {

// Thirteen characters, the length the barcode checks let through. The same text identifies the
// contest in the server's state and ends the path of the look-up, entry and cancel requests.
constexpr const char* kBarcode = "4900000000001";

class ContestTest : public ShareTest {
 protected:
  // The contest is added before a test body runs, so it is element 0 of state.contests, where
  // entries() reads. Contests that a test adds later land behind it.
  void SetUp() override {
    ShareTest::SetUp();
    server.changeState([](halcytest::ApiState& state) { state.contests.push_back({kBarcode, "Summer", {}}); });
    project = sharedCandidate(20000061);
  }

  // Fills just the two required details. School, grade, responsible name and division stay empty
  // and so add no part to the request; tests that need them change a copy.
  static PEProjectManager::ContestEntry entrant() {
    PEProjectManager::ContestEntry entry;
    entry.email = "kid@example.test";
    entry.fullName = "Kai Sato";
    return entry;
  }
  // Runs one entry to its end: it waits for the callback, then settles, so that later work is done
  // before the caller looks at the journal, the list or the server. The checks are EXPECT because
  // a failed ASSERT cannot leave a function that returns a value.
  Heard& apply(const PEProjectManager::ContestEntry& entry, const std::string& barcode = kBarcode) {
    Heard& heard = newHeard();
    EXPECT_TRUE(manager->applyContest(project, barcode, entry, textInto(heard)));
    EXPECT_TRUE(waitFor(heard));
    settle();
    return heard;
  }
  // The first contest's entries, keyed by project id. They are copied inside changeState, so the
  // test compares a snapshot and not the server's live state.
  std::map<std::string, std::map<std::string, std::string>> entries() {
    std::map<std::string, std::map<std::string, std::string>> found;
    server.changeState([&found](halcytest::ApiState& state) { found = state.contests[0].entries; });
    return found;
  }
  // Parses the stored list anew at each call, so it shows what was written there, apart from the
  // project object in memory. The list must hold at least one project, as the first one is taken.
  picojson::object listEntry() const {
    picojson::value document;
    picojson::parse(document, readList("projects"));
    return document.get("projects").get<picojson::array>()[0].get<picojson::object>();
  }

  PEProjectRef* project = nullptr;
};

TEST_F(ContestTest, ABarcodeOfAnyOtherLengthIsRefusedByEveryOperationBeforeAnyRequest) {
  using Operation = std::function<bool(const std::string&, PEProjectManager::TextCallback)>;
  const std::pair<const char*, Operation> operations[] = {
      {"look-up", [this](const std::string& b, auto c) { return manager->findContest(project, b, std::move(c)); }},
      {"entry",
       [this](const std::string& b, auto c) { return manager->applyContest(project, b, entrant(), std::move(c)); }},
      {"entry without an email",
       [this](const std::string& b, auto c) {
         // Both the barcode and the details are wrong here, yet the expected message is the
         // barcode's: that check has to come before the one for email and full name.
         return manager->applyContest(project, b, PEProjectManager::ContestEntry{}, std::move(c));
       }},
      {"cancel", [this](const std::string& b, auto c) { return manager->cancelContest(project, b, std::move(c)); }},
  };
  for (const auto& [what, operation] : operations) {
    // One character short of thirteen, one too many, and none at all.
    for (const std::string barcode : {"490000000000", "49000000000012", ""}) {
      SCOPED_TRACE(std::string(what) + " " + barcode);
      Heard& heard = newHeard();
      EXPECT_FALSE(operation(barcode, textInto(heard)));
      // No wait comes before this: a refused operation returns false and has already called its
      // callback, exactly once.
      EXPECT_EQ(heard.calls, 1);
      EXPECT_EQ(heard.result, Result::INVALID_PARAMETERS);
      EXPECT_EQ(heard.message, "Barcode is required.");
    }
  }
  // Settling first gives a request sent by mistake the time to show up; an empty journal would
  // prove little straight after the calls.
  settle();
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(ContestTest, AnEntryWithoutEmailOrFullNameIsRefusedOnceTheBarcodePassed) {
  PEProjectManager::ContestEntry noEmail = entrant();
  noEmail.email.clear();
  PEProjectManager::ContestEntry noName = entrant();
  noName.fullName.clear();
  // Each entry lacks one detail and has the other, so either one missing must be enough for the
  // refusal.
  for (const PEProjectManager::ContestEntry& entry : {noEmail, noName}) {
    Heard& heard = newHeard();
    EXPECT_FALSE(manager->applyContest(project, kBarcode, entry, textInto(heard)));
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, Result::INVALID_PARAMETERS);
    EXPECT_EQ(heard.message, "Email and full name are required.");
  }
  settle();
  EXPECT_EQ(server.journalSize(), 0u);
  // A refused entry must not mark the project as entered.
  EXPECT_EQ(project->contestBarcode, "");
}

TEST_F(ContestTest, WithoutSharingNothingIsSent) {
  // Each case turns off one of the two conditions for sharing while the other stays on.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"not signed in", [this] { user->setSignedIn(false); }},
      {"sharing not allowed", [this] { user->setAllowSharing(false); }},
  };
  for (const auto& [what, arrange] : cases) {
    SCOPED_TRACE(what);
    arrange();
    Heard& found = newHeard();
    Heard& entered = newHeard();
    Heard& cancelled = newHeard();
    // Barcode and details are valid throughout, so the refusal can only come from the sharing
    // check.
    EXPECT_FALSE(manager->findContest(project, kBarcode, textInto(found)));
    EXPECT_FALSE(manager->applyContest(project, kBarcode, entrant(), textInto(entered)));
    EXPECT_FALSE(manager->cancelContest(project, kBarcode, textInto(cancelled)));
    for (const Heard* heard : {&found, &entered, &cancelled}) {
      EXPECT_EQ(heard->calls, 1);
      // Both cases give the same result, so a caller cannot tell from it whether the user is
      // signed out or may not share.
      EXPECT_EQ(heard->result, Result::NOT_SIGNED_IN);
      EXPECT_EQ(heard->message, "");
    }
    // Both switches go back on, or the second case would still be signed out and would pass
    // without testing its own condition.
    user->setSignedIn(true);
    user->setAllowSharing(true);
  }
  settle();
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(ContestTest, TheLookUpHandsTheReplyBodyOn) {
  struct Case {
    const char* what;
    std::string barcode;
    Result expected;
    std::string body;
  };
  // The body reaches the callback unchanged either way: a 404 turns the result into SERVER_ERROR,
  // but its JSON is still the message.
  const Case cases[] = {
      {"known", kBarcode, Result::OK, R"({"id":"4900000000001","title":"Summer"})"},
      {"unknown, 404", "4900000000002", Result::SERVER_ERROR, R"({"error":"not found"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the second case would find the first one's request in the journal, and the
    // count of one would fail.
    server.clearJournal();
    Heard& heard = newHeard();
    ASSERT_TRUE(manager->findContest(project, c.barcode, textInto(heard)));
    ASSERT_TRUE(waitFor(heard));
    EXPECT_EQ(heard.result, c.expected);
    EXPECT_EQ(heard.message, c.body);
    ASSERT_EQ(server.journalSize(), 1u);
    EXPECT_EQ(journal()[0].method, "GET");
    EXPECT_EQ(journal()[0].path, "/api/v1/contests/" + c.barcode);
    EXPECT_EQ(journal()[0].query, "original_project_id=20000061");
  }
}

TEST_F(ContestTest, ABarcodeOfAnyThirteenCharactersStaysOnePathSegment) {
  // Each barcode has something that would change the URL if sent as it is: slashes, a query and a
  // fragment, parent folders, and spaces with an escape already in it. Unescaped, "4900?x=1#0001"
  // would end the path at 4900.
  const std::string barcodes[] = {"49/0000/00001", "4900?x=1#0001", "../../users/1", "4 00%2F0 0001"};
  for (const std::string& barcode : barcodes) {
    SCOPED_TRACE(barcode);
    ASSERT_EQ(barcode.size(), 13u);
    // The server knows the contest by its raw barcode, so an OK look-up shows that the escaped
    // segment decodes to exactly the same text.
    server.changeState([&barcode](halcytest::ApiState& state) { state.contests.push_back({barcode, "Odd", {}}); });
    server.clearJournal();
    Heard& found = newHeard();
    ASSERT_TRUE(manager->findContest(project, barcode, textInto(found)));
    ASSERT_TRUE(waitFor(found));
    EXPECT_EQ(found.result, Result::OK);
    Heard& cancelled = newHeard();
    ASSERT_TRUE(manager->cancelContest(project, barcode, textInto(cancelled)));
    ASSERT_TRUE(waitFor(cancelled));
    EXPECT_EQ(cancelled.result, Result::OK);
    const std::vector<ApiRequest> sent = journal();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].path, "/api/v1/contests/" + PEUrl::escapePathSegment(barcode));
    // The query holds the project id alone, so nothing of a barcode such as "4900?x=1#0001" has
    // leaked into it.
    EXPECT_EQ(sent[0].query, "original_project_id=20000061");
    EXPECT_EQ(sent[1].path, "/api/v1/contests/cancel/" + PEUrl::escapePathSegment(barcode));
    // A cancel stores its barcode in the project, even though the project was never entered in
    // this contest.
    EXPECT_EQ(project->contestBarcode, barcode);
  }
}

TEST_F(ContestTest, AnEntrySendsTheGivenDetailsInTheirOrder) {
  struct Case {
    const char* what;
    PEProjectManager::ContestEntry entry;
    std::vector<std::string> parts;
  };
  PEProjectManager::ContestEntry full = entrant();
  full.school = "Hill School";
  full.grade = "4";
  full.responsibleName = "Ms Mori";
  full.division = "junior";
  PEProjectManager::ContestEntry noSchoolNorGrade = full;
  noSchoolNorGrade.school.clear();
  noSchoolNorGrade.grade.clear();
  // An empty detail leaves its part out instead of sending it empty, and the parts that remain
  // keep their order. The responsible name comes before school and grade, although the test fills
  // it in after them.
  const Case cases[] = {
      {"every detail", full,
       {"project", "project_name", "original_project_id", "email", "full_name", "responsible_name", "school", "grade",
        "division"}},
      {"no school nor grade", noSchoolNorGrade,
       {"project", "project_name", "original_project_id", "email", "full_name", "responsible_name", "division"}},
      {"required ones only", entrant(), {"project", "project_name", "original_project_id", "email", "full_name"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clearJournal();
    // The list is written afresh for each case, so the status and barcode found in it below come
    // from this entry and not from the one before.
    writeList("projects", R"({"projects":[{"id":"20000061","dirty":"1"}]})");
    const Heard& heard = apply(c.entry);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, Result::OK);
    EXPECT_EQ(heard.message, "");
    ASSERT_EQ(server.journalSize(), 1u);
    const ApiRequest sent = journal()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, std::string("/api/v1/contests/") + kBarcode);
    EXPECT_EQ(partNames(sent), c.parts);
    EXPECT_EQ(partText(sent, "project_name"), "Robot");
    EXPECT_EQ(partText(sent, "original_project_id"), "20000061");
    EXPECT_EQ(partText(sent, "email"), "kid@example.test");
    EXPECT_EQ(partText(sent, "full_name"), "Kai Sato");
    EXPECT_EQ(sentArchive(sent, "project").count("./project.json"), 1u);
    EXPECT_EQ(entries().count("20000061"), 1u);

    // An accepted entry is recorded in three places that must agree: the project object, the
    // store's row and the stored list. The barcode is checked in all three, the status in the
    // object and the list.
    EXPECT_EQ(project->reviewStatus, 6);
    EXPECT_EQ(project->contestBarcode, kBarcode);
    EXPECT_EQ(store->findProjectById(20000061).contest_barcode, kBarcode);
    const picojson::object entry = listEntry();
    EXPECT_EQ(entry.at("review_status").to_str(), "6");
    EXPECT_EQ(entry.at("contestBarcode").to_str(), kBarcode);
  }
}

TEST_F(ContestTest, ACancelWithdrawsTheEntry) {
  ASSERT_EQ(apply(entrant()).result, Result::OK);
  Heard& heard = newHeard();
  ASSERT_TRUE(manager->cancelContest(project, kBarcode, textInto(heard)));
  ASSERT_TRUE(waitFor(heard));
  EXPECT_EQ(heard.result, Result::OK);
  EXPECT_EQ(heard.message, "");
  const ApiRequest sent = journal().back();
  EXPECT_EQ(sent.path, std::string("/api/v1/contests/cancel/") + kBarcode);
  // The cancel carries the project id as a form part, whereas the look-up puts it in the query.
  EXPECT_EQ(partNames(sent), std::vector<std::string>{"original_project_id"});
  EXPECT_EQ(partText(sent, "original_project_id"), "20000061");
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(project->reviewStatus, 5);
  // After a cancel the object in memory keeps the barcode, while the stored list loses the key
  // altogether. Code that asks whether a project is entered cannot go by the object's barcode
  // alone.
  EXPECT_EQ(project->contestBarcode, kBarcode);
  EXPECT_EQ(listEntry().count("contestBarcode"), 0u);
  EXPECT_EQ(listEntry().at("review_status").to_str(), "5");
}

TEST_F(ContestTest, WithTheUploadStepTheWholePackageFollowsTheEntry) {
  useUploadStep(project);
  const Heard& heard = apply(entrant());
  EXPECT_EQ(heard.result, Result::OK);
  EXPECT_EQ(paths(), (std::vector<std::string>{std::string("/api/v1/contests/") + kBarcode, "/uploads"}));
  const std::vector<ApiRequest> sent = journal();
  // In two steps the entry has an extra "presign" part, and its archive leaves out the big
  // picture. The whole package, picture included, then goes to /uploads as "file".
  EXPECT_EQ(partNames(sent[0]), (std::vector<std::string>{"project", "presign", "project_name", "original_project_id",
                                                          "email", "full_name"}));
  EXPECT_EQ(sentArchive(sent[0], "project").count("./savedata/big.png"), 0u);
  EXPECT_EQ(sentArchive(sent[1], "file").count("./savedata/big.png"), 1u);
  EXPECT_EQ(entries().count("20000061"), 1u);
}

TEST_F(ContestTest, AFailedUploadStepCancelsTheEntryBeforeTheCallbackHears) {
  useUploadStep(project);
  struct Case {
    const char* what;
    ApiReply upload;
    ApiReply cancel;
    std::string message;
  };
  // The message is the upload's error text, or empty when its reply has none. In the second case
  // the cancel's 503 changes neither the result nor the message.
  const Case cases[] = {
      {"500 with an error", ApiReply::json(R"({"error":"denied"})", 500), ApiReply::json("{}"), "denied"},
      {"the cancel fails too", ApiReply::json("{}", 500), ApiReply::json("{}", 503), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clearJournal();
    server.scriptOther("POST", "/uploads", c.upload, 1);
    server.script("POST", "/api/v1/contests/cancel/*", c.cancel, 1);
    const Heard& heard = apply(entrant());
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, Result::SERVER_ERROR);
    EXPECT_EQ(heard.message, c.message);
    // The order matters: the entry was accepted first, so the failed upload has to be followed by
    // a cancel, or the server would keep an entry without its package.
    EXPECT_EQ(paths(), (std::vector<std::string>{std::string("/api/v1/contests/") + kBarcode, "/uploads",
                                                 std::string("/api/v1/contests/cancel/") + kBarcode}));
    EXPECT_EQ(partText(journal()[2], "original_project_id"), "20000061");
    // The pending mark is cleared even when the cancel itself fails.
    EXPECT_FALSE(project->uploadPending);
  }
}

TEST_F(ContestTest, AFailedEntryReplyCancelsNothing) {
  useUploadStep(project);
  server.script("POST", std::string("/api/v1/contests/") + kBarcode, ApiReply::json(R"({"error":"closed"})", 500), 1);
  const Heard& heard = apply(entrant());
  EXPECT_EQ(heard.result, Result::SERVER_ERROR);
  // The reply's "closed" is not handed on, unlike the error text of a failed upload step.
  EXPECT_EQ(heard.message, "");
  // One request in all: a refused entry leaves nothing to upload and nothing to cancel.
  EXPECT_EQ(paths(), std::vector<std::string>{std::string("/api/v1/contests/") + kBarcode});
  EXPECT_NE(project->reviewStatus, 6);
}

TEST_F(ContestTest, ASecondRequestOfAKindReplacesTheFirstCallbackUncalled) {
  // The first replies come late: whichever reply comes first answers the
  // second callback, and the first is never called.
  ApiReply late = ApiReply::json(R"({"id":"4900000000001","title":"Summer"})");
  // The delay keeps the first request unanswered while the second one is started.
  late.statusDelay = std::chrono::milliseconds(300);
  server.script("POST", std::string("/api/v1/contests/") + kBarcode, late, 1);
  server.script("GET", std::string("/api/v1/contests/") + kBarcode, late, 1);
  server.script("POST", "/api/v1/contests/cancel/*", late, 1);
  using Operation = std::function<bool(PEProjectManager::TextCallback)>;
  const std::pair<const char*, Operation> operations[] = {
      {"entry", [this](auto c) { return manager->applyContest(project, kBarcode, entrant(), std::move(c)); }},
      {"look-up", [this](auto c) { return manager->findContest(project, kBarcode, std::move(c)); }},
      {"cancel", [this](auto c) { return manager->cancelContest(project, kBarcode, std::move(c)); }},
  };
  for (const auto& [what, operation] : operations) {
    SCOPED_TRACE(what);
    server.clearJournal();
    Heard& first = newHeard();
    Heard& second = newHeard();
    ASSERT_TRUE(operation(textInto(first)));
    // The second request is accepted, not refused as busy, and takes over the place of the first
    // callback.
    ASSERT_TRUE(operation(textInto(second)));
    ASSERT_TRUE(waitFor(second));
    // Both requests must have reached the server before settling; otherwise the first reply could
    // still be on its way when the calls are counted.
    ASSERT_TRUE(waitForSent(2));
    settle();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.result, Result::OK);
  }
}

TEST_F(ContestTest, AnEnteredProjectIsRemovedOnceItsEntryIsCancelled) {
  ASSERT_EQ(apply(entrant()).result, Result::OK);
  // The path is taken while the project still exists, as the last case removes it.
  const std::string folder = app()->getProjectFolder(20000061, "projects");
  struct Case {
    const char* what;
    ApiReply cancel;
    Result expected;
    bool kept;
  };
  // The failing cancel has to come first: it must leave the project whole, and the second case
  // then removes that same project.
  const Case cases[] = {
      {"the cancel fails", ApiReply::json("{}", 500), Result::SERVER_ERROR, true},
      {"the cancel succeeds", ApiReply::json("{}"), Result::OK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clearJournal();
    server.script("POST", "/api/v1/contests/cancel/*", c.cancel, 1);
    Heard& heard = newHeard();
    EXPECT_TRUE(manager->unshareAndRemoveProject(project, resultInto(heard)));
    // runHeld() is called at each check of the condition, so the wait itself moves the removal
    // forward. It ends with the callback or after 20 seconds.
    ASSERT_TRUE(halcytest::runFramesUntil(
        [&] {
          runHeld();
          return heard.calls > 0;
        },
        [this] { frame(); }, std::chrono::seconds(20)));
    EXPECT_EQ(heard.result, c.expected);
    // The cancel is the only request, whether it succeeds or not.
    EXPECT_EQ(paths(), std::vector<std::string>{std::string("/api/v1/contests/cancel/") + kBarcode});
    EXPECT_EQ(std::filesystem::exists(folder), c.kept);
  }
}

}  // namespace
}  // namespace projectstest
