// Entering a project in a contest against the API test server: the barcode
// asked for and looked up, each kind of reply, the entry form with its
// preselections and checks, what the entry sends and tells, and the
// cancellation.
#include <algorithm>
#include <map>

#include "app/selectors/SelectorFixture.h"
#include "engine/base/Director.h"
#include "online/PEUser.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"

namespace uitest {
namespace {

constexpr int kId = 20000051;
constexpr const char* kBarcode = "4900000000001";
// Looking a contest up and entering it use this same path and differ only in method, GET against
// POST. Tests that count or script requests have to tell the two apart.
constexpr const char* kLookup = "/api/v1/contests/4900000000001";
// An existing entry with an empty school and division "1", so that the form shows both an empty
// row and a choice that is not the first.
constexpr const char* kEntryReply =
    R"({"description":"Draw the summer sea","email":"rin@school.example","full_name":"Rin",)"
    R"("responsible_name":"Ms Sato","school":"","grade":"4","division":"1"})";

class SelectorContestTest : public SelectorServerTest {
 protected:
  void SetUp() override {
    SelectorServerTest::SetUp();
    if (HasFatalFailure()) return;
    // The server needs to know the contest for entries and cancellations to succeed. It starts
    // without entries, and a test that cancels adds its own.
    server.changeState([](halcytest::ApiState& api) { api.contests.push_back({kBarcode, "Summer", {}}); });
    const std::string folder = folderOf(kId);
    platform::createDirectories(folder);
    platform::writeFile(AppDelegate::getThumbnailPath(folder), "thumbnail");
    showWorks({{kId, "Rocket", {{"name", "Rocket"}}, ""}}, "Rocket");
  }

  void answerLookup(const std::string& body, int status = 200) {
    // The wildcard answers a look-up of whatever barcode a test types. It covers GET only, so the
    // POST that sends an entry still gets the server's own reply unless a test scripts that as
    // well.
    server.script("GET", "/api/v1/contests/*", halcytest::ApiReply::json(body, status));
  }
  // Looked up until the reply opened a dialog (the normal or the error one).
  void lookUp() {
    list->showUpdateContestDialog(project, kBarcode);
    // A usable reply opens the normal dialog and a refusal the error dialog, so waiting for just
    // one of them would time out on the other kind. A failed ASSERT leaves only this helper, which
    // is why callers check for the dialog again.
    ASSERT_TRUE(answered([this] { return list->dialogBox != nullptr || list->errorDialogBox != nullptr; }));
    frames(2);
  }
  // Finds a row of the open form by its label, colon included, since the input boxes are named
  // after their labels. Returns null when the dialog has no such row, which also tells a dialog
  // without a form from one with it.
  PEInputBox* field(const std::string& label) const {
    std::vector<PEInputBox*> boxes;
    collect(list->dialogBox, boxes);
    for (PEInputBox* box : boxes) {
      if (box->getName() == label) return box;
    }
    return nullptr;
  }
  void closeDialogs() {
    // Either dialog or both may be open, depending on the reply, so both are ended.
    list->endErrorDialog();
    list->endDialog();
    frames(2);
  }
  std::vector<halcytest::ApiRequest> requestsTo(const std::string& prefix) const {
    std::vector<halcytest::ApiRequest> found;
    for (const halcytest::ApiRequest& request : server.journal()) {
      // Matches by prefix. The cancel path has "cancel" where the barcode would stand, so requests
      // to it are not counted under the look-up path.
      if (request.path.rfind(prefix, 0) == 0) found.push_back(request);
    }
    return found;
  }
  // The form filled in and "Submit" tapped.
  void submit(const std::map<std::string, std::string>& texts, const std::string& division = "0") {
    // Only the rows named in the map are written; the others keep what they held, which lets a
    // later case build on an earlier one.
    for (const auto& [label, text] : texts) {
      PEInputBox* box = field(label);
      ASSERT_NE(box, nullptr) << label;
      box->setText(text);
    }
    // The division is sent from tagText, the value behind the displayed text, so setting the text
    // would not choose one. An empty string stands for no choice.
    field("Division:")->tagText = division;
    // Button 0 of the entry form is "Submit", so this does what a tap on it would do.
    list->dialogCallback(0);
  }

};

TEST_F(SelectorContestTest, RemixesOfServerWorksAndSharedWorksCannotEnter) {
  struct Case {
    int originalId;
    int sharedId;
    const char* message;
  };
  // An original from the server is looked at first: with both ids set, 30000001 gives the remix
  // message. An original of 10000300 does not count as a server work, so that project is refused
  // for its shared id instead.
  const Case cases[] = {{30000001, 0, "Cannot apply a remix work."},
                        {30000001, 30000002, "Cannot apply a remix work."},
                        {0, 30000002, "Cannot apply a shared work."},
                        {10000300, 30000002, "Cannot apply a shared work."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    project->originalProjectId = c.originalId;
    project->sharedProjectId = c.sharedId;
    list->showFindContestDialog(project);
    const Done done = takeDone(list);
    EXPECT_EQ(done.title, "Error");
    EXPECT_EQ(done.message, c.message);
  }
}

TEST_F(SelectorContestTest, TheBarcodeIsAskedForWithItsStoredValue) {
  project->contestBarcode = "1234";
  list->showFindContestDialog(project);
  ASSERT_NE(list->dialogBox, nullptr);
  EXPECT_EQ(list->dialogBox->titleLabel->getString(), "Find a contest");
  EXPECT_TRUE(showsText(list->dialogBox,
                        "Scan or input barcode of a contest.\nYou cannot apply for a contest without barcode."));
  ASSERT_NE(list->inputBox, nullptr);
  EXPECT_EQ(list->inputBox->getText(), "1234");
  EXPECT_EQ(list->inputBox->maxLength, 13);
  EXPECT_EQ(list->inputBox->getPlaceholderLabel()->getString(), "0000000000000");
}

TEST_F(SelectorContestTest, OnlyThirteenCharactersAreLookedUpWithTheBarcodeAsOnePathSegment) {
  // Every look-up is answered with an error, so each one that goes out ends in the error dialog,
  // the sign the loop waits for.
  answerLookup(R"({"error":"Unknown contest"})");
  struct Case {
    const char* typed;
    const char* path;
  };
  // Only the length decides: 12, 14 and 0 characters send nothing, while 13 with a letter among
  // them go out. A slash or question mark is escaped, so "490000/000001" stays one path segment
  // instead of splitting in two.
  const Case cases[] = {
      {"490000000000", nullptr},
      {"49000000000012", nullptr},
      {"", nullptr},
      {"4900000000001", "/api/v1/contests/4900000000001"},
      {"49000000000A1", "/api/v1/contests/49000000000A1"},
      {"490000/000001", "/api/v1/contests/490000%2F000001"},
      {"49000?0000001", "/api/v1/contests/49000%3F0000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Emptied for each case, so the single request expected below belongs to this barcode alone.
    server.clearJournal();
    list->showFindContestDialog(project);
    ASSERT_NE(list->inputBox, nullptr);
    list->inputBox->setText(c.typed);
    list->dialogCallback(0);
    frames(2);
    EXPECT_EQ(list->dialogBox, nullptr) << "the find dialog closed";
    if (c.path == nullptr) {
      // A barcode of the wrong length is dropped without a message; the frames give a wrongly sent
      // request time to show up in the journal.
      frames(20);
      EXPECT_EQ(server.journalSize(), 0u);
      EXPECT_EQ(list->errorDialogBox, nullptr);
      continue;
    }
    ASSERT_TRUE(answered([this] { return list->errorDialogBox != nullptr; }));
    const std::vector<halcytest::ApiRequest> sent = server.journal();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, c.path);
    closeDialogs();
  }
}

TEST_F(SelectorContestTest, TheReplyAloneDecidesWhatTheChildSees) {
  struct Case {
    const char* what;
    std::string body;
    int status;
    // The error dialog's message, or else the contest dialog's title.
    const char* error;
    const char* title;
    std::vector<std::string> buttons;
  };
  // An error text wins even beside a description and with status 200, and its own words are shown.
  // Without one, a reply lacking a description, or not a JSON object, becomes "Server error".
  // Entries are closed by can_entry 0, as text or number; "00" or a missing member leaves them
  // open, so the value is not compared as a number.
  const Case cases[] = {
      {"a refusal", R"({"error":"This contest has ended"})", 404, "This contest has ended", nullptr, {}},
      {"a refusal beside a description", R"({"error":"Closed","description":"Sea"})", 200, "Closed", nullptr, {}},
      {"not JSON", "<html>busy</html>", 503, "Server error", nullptr, {}},
      {"no description", R"({"title":"Sea"})", 200, "Server error", nullptr, {}},
      {"an array", R"(["description"])", 200, "Server error", nullptr, {}},
      {"no entries", R"({"description":"Sea","can_entry":"0"})", 200, nullptr, "Contest information", {"Cancel"}},
      {"no entries, as a number", R"({"description":"Sea","can_entry":0})", 200, nullptr, "Contest information",
       {"Cancel"}},
      {"entries, \"00\"", R"({"description":"Sea","can_entry":"00"})", 200, nullptr, "Apply for the contest",
       {"Submit", "Cancel"}},
      {"entries, by default", R"({"description":"Sea"})", 200, nullptr, "Apply for the contest",
       {"Submit", "Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a stored barcode afterwards can only come from this look-up. It is
    // kept after a usable reply, even one that takes no entries, and not after an error.
    project->contestBarcode.clear();
    answerLookup(c.body, c.status);
    lookUp();
    if (c.error != nullptr) {
      ASSERT_NE(list->errorDialogBox, nullptr);
      EXPECT_EQ(list->errorDialogBox->titleLabel->getString(), "Error");
      EXPECT_TRUE(showsText(list->errorDialogBox, c.error));
      EXPECT_NE(buttonOf(list->errorDialogBox, "OK"), nullptr);
      EXPECT_EQ(list->dialogBox, nullptr);
      EXPECT_EQ(project->contestBarcode, "");
      closeDialogs();
      continue;
    }
    ASSERT_NE(list->dialogBox, nullptr);
    EXPECT_EQ(list->dialogBox->titleLabel->getString(), c.title);
    EXPECT_EQ(project->contestBarcode, kBarcode);
    // Both labels are checked in every case, so a "Submit" shown where entries are closed fails as
    // surely as one that is missing.
    for (const char* label : {"Submit", "Cancel"}) {
      const bool wanted = std::find(c.buttons.begin(), c.buttons.end(), label) != c.buttons.end();
      EXPECT_EQ(buttonOf(list->dialogBox, label) != nullptr, wanted) << label;
    }
    EXPECT_EQ(field("Email:") != nullptr, c.buttons.size() == 2) << "the form comes with entries only";
    EXPECT_NE(list->dialogBox->closeButton, nullptr);
    // The last button closes.
    list->dialogCallback(static_cast<int>(c.buttons.size()) - 1);
    frames(2);
    EXPECT_EQ(list->dialogBox, nullptr);
  }
}

TEST_F(SelectorContestTest, TheFormStartsFromTheExistingEntry) {
  answerLookup(kEntryReply);
  lookUp();
  ASSERT_NE(list->dialogBox, nullptr);
  struct Row {
    const char* label;
    const char* text;
    int maxLength;
  };
  const Row rows[] = {{"Email:", "rin@school.example", 128},
                      {"Full name:", "Rin", 128},
                      {"Responsible name:", "Ms Sato", 128},
                      {"School:", "", 128},
                      {"Grade:", "4", 2},
                      {"Division:", "Team Division", 2}};
  // Higher than any row can be, so the first row passes the order check and skips the distance
  // check, having no row above it.
  float above = 1e9f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    PEInputBox* box = field(row.label);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), row.text);
    EXPECT_EQ(box->maxLength, row.maxLength);
    EXPECT_EQ(box->getContentSize(), Size(400, 36));
    EXPECT_LT(box->getPositionY(), above) << "the rows go down in order";
    if (above < 1e9f) {
      // Each row lies 43.2 below the one before, which leaves 7.2 between fields 36 high. The
      // tolerance allows for rounding in float positions.
      EXPECT_NEAR(above - box->getPositionY(), 43.2f, 0.01f);
    }
    above = box->getPositionY();
  }
  EXPECT_EQ(field("Email:")->keyboardKind, 5);
  // The row shows "Team Division", but what the entry sends is the "1" kept behind it.
  EXPECT_EQ(field("Division:")->tagText, "1");
  EXPECT_EQ(field("Full name:")->getPlaceholderLabel()->getString(), "Enter nickname if it is a school");
}

TEST_F(SelectorContestTest, ScreenshotsOfTheEntryForm) {
  answerLookup(kEntryReply);
  screenshotsInBothLanguages(
      "selector_contest_form",
      [this] {
        // Runs once for each language. The form from the run before has to go first, so that the
        // look-up opens a new one with its texts in the language now set.
        closeDialogs();
        lookUp();
      },
      [this](engine::LanguageType) { ASSERT_NE(list->dialogBox, nullptr); });
  closeDialogs();
}

TEST_F(SelectorContestTest, GradeAndDivisionArePreselectedWithinTheirLists) {
  struct Case {
    const char* members;
    const char* grade;
    const char* division;
  };
  // A grade outside 1 to 6 is moved to the nearest end, so "9" gives 6 and "0" gives 1; text that
  // is no number gives 1, and a JSON number works like a string. The division is held within 0 and
  // 1 the same way: "5" gives Team, while "-2" or a missing one gives Personal.
  const Case cases[] = {
      {R"("grade":"9","division":"1")", "6", "Team Division"},
      {R"("grade":"0","division":"5")", "1", "Team Division"},
      {R"("grade":"x")", "1", "Personal Division"},
      {R"("grade":3,"division":"0")", "3", "Personal Division"},
      {R"("division":"-2")", "1", "Personal Division"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    // The members are placed behind a description, without which the reply would count as a server
    // error and open no form.
    answerLookup(std::string(R"({"description":"Sea",)") + c.members + "}");
    lookUp();
    ASSERT_NE(field("Grade:"), nullptr);
    EXPECT_EQ(field("Grade:")->getText(), c.grade);
    EXPECT_EQ(field("Division:")->getText(), c.division);
    closeDialogs();
  }
}

TEST_F(SelectorContestTest, TheChoiceListsFillGradeAndDivision) {
  answerLookup(R"({"description":"Sea"})");
  lookUp();
  PEInputBox* grade = field("Grade:");
  PEInputBox* division = field("Division:");
  ASSERT_NE(grade, nullptr);
  ASSERT_NE(division, nullptr);
  // Checked first, because calling an empty std::function throws.
  ASSERT_TRUE(grade->onTap);
  grade->onTap();
  PESelectBox* open = PESelectBox::getCurrent();
  ASSERT_NE(open, nullptr);
  std::vector<PESelectBoxItem*> rows;
  collect(open, rows);
  std::vector<std::string> values;
  for (PESelectBoxItem* row : rows) values.push_back(row->getValue());
  EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  // Empties the record of sounds, so the two counted at the end come only from the steps after
  // this point.
  PEAudio::takeRequests();
  // Copies: choosing closes the list that holds the callback.
  PESelectBox::SelectCallback select = open->onSelect;
  select(grade, nullptr, "5");
  EXPECT_EQ(grade->getText(), "5");
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);

  division->onTap();
  open = PESelectBox::getCurrent();
  ASSERT_NE(open, nullptr);
  // The rows collected before belonged to the list that the choice has closed, so they are dropped
  // before the new list is read.
  rows.clear();
  collect(open, rows);
  ASSERT_EQ(rows.size(), 2u);
  // A row's value and its text differ here: "0" and "1" are what gets sent, the division names are
  // what is read. Choosing "1" must therefore set tagText to the value and the field to the name.
  EXPECT_EQ(rows[0]->getValue(), "0");
  EXPECT_EQ(rows[1]->getText(), "Team Division");
  select = open->onSelect;
  select(division, nullptr, "1");
  EXPECT_EQ(division->tagText, "1");
  EXPECT_EQ(division->getText(), "Team Division");
  EXPECT_EQ(PEAudio::takeRequests().size(), 2u);
}

TEST_F(SelectorContestTest, TheFormIsCheckedInOrderAndStaysOpen) {
  answerLookup(R"({"description":"Sea"})");
  lookUp();
  PEDialogBox* form = list->dialogBox;
  ASSERT_NE(form, nullptr);
  struct Case {
    std::map<std::string, std::string> texts;
    const char* division;
    const char* message;
  };
  // The order is email, full name, responsible name and division for being empty, and only then
  // the form of the email. The second case shows it: its address is malformed, yet the missing
  // name is reported. The last case sets only the email and relies on the names typed in the case
  // before.
  const Case cases[] = {
      {{{"Email:", ""}, {"Full name:", ""}, {"Responsible name:", ""}}, "", "Email is empty."},
      {{{"Email:", "not an address"}, {"Full name:", ""}}, "", "Full name is empty."},
      {{{"Email:", "x"}, {"Full name:", "Rin"}, {"Responsible name:", ""}}, "", "Responsible name is empty."},
      {{{"Email:", "x"}, {"Full name:", "Rin"}, {"Responsible name:", "Ms Sato"}}, "", "Division is empty."},
      {{{"Email:", "rin@localhost"}, {"Full name:", "Rin"}, {"Responsible name:", "Ms Sato"}}, "0",
       "Email is not valid."},
      {{{"Email:", "rin @school.example"}}, "1", "Email is not valid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    submit(c.texts, c.division);
    ASSERT_NE(list->errorDialogBox, nullptr);
    EXPECT_EQ(list->errorDialogBox->titleLabel->getString(), "Error");
    EXPECT_TRUE(showsText(list->errorDialogBox, c.message));
    // Closes the error through its own callback, the way its button does, which must leave the
    // form underneath alone.
    list->errorDialogCallback(0);
    frames(2);
    EXPECT_EQ(list->errorDialogBox, nullptr);
    // Compares addresses, so a form closed and built again fails too; that would lose what the
    // child had typed.
    EXPECT_EQ(list->dialogBox, form);
  }
  EXPECT_TRUE(requestsTo("/api/v1/contests/4900000000001").size() == 1u) << "only the look-up went out";
}

TEST_F(SelectorContestTest, AnEntrySendsTheFormAndAsksForAReload) {
  answerLookup(R"({"description":"Sea"})");
  lookUp();
  // The address has a dot, a plus and a hyphen, and a domain of three parts, so the check on its
  // form must not be too strict for these.
  submit({{"Email:", "rin.k+sea@school-1.example.jp"},
          {"Full name:", "Rin"},
          {"Responsible name:", "Ms Sato"},
          {"School:", ""},
          {"Grade:", "2"}},
         "1");
  EXPECT_EQ(list->dialogBox, nullptr) << "the form closed";
  ASSERT_NE(list->loadingDialogBox, nullptr);
  EXPECT_TRUE(showsText(list->loadingDialogBox, "Submitting"));
  ASSERT_TRUE(answered());
  frames(2);
  std::map<std::string, std::string> parts;
  for (const halcytest::ApiRequest& request : requestsTo(kLookup)) {
    // The look-up went to the same path, so only the POST is searched for form parts.
    if (request.method != "POST") continue;
    for (const halcytest::ApiPart& part : request.parts) parts[part.name] = part.bytes;
  }
  EXPECT_EQ(parts["email"], "rin.k+sea@school-1.example.jp");
  EXPECT_EQ(parts["full_name"], "Rin");
  EXPECT_EQ(parts["responsible_name"], "Ms Sato");
  EXPECT_EQ(parts["grade"], "2");
  EXPECT_EQ(parts["division"], "1");
  // count is used because reading parts["school"] would insert an empty value, and a part left out
  // could not be told from one sent empty.
  EXPECT_EQ(parts.count("school"), 0u) << "an empty school is left out";
  EXPECT_EQ(parts["original_project_id"], std::to_string(kId));

  ASSERT_NE(list->dialogBox, nullptr);
  EXPECT_EQ(list->dialogBox->titleLabel->getString(), "Confirmation");
  EXPECT_TRUE(showsText(list->dialogBox,
                        "You will receive an email with instructions on completing the contest submission."));
  // Read just before the button is pressed, so the reload measured is the one caused by closing
  // the confirmation and not one from the setup or the answer.
  const int reloads = screen->reloads;
  list->dialogCallback(0);
  frames(2);
  EXPECT_EQ(screen->reloads, reloads + 1);
}

TEST_F(SelectorContestTest, AFailedEntrySaysSoAndStillReloads) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* message;
  };
  const Case cases[] = {
      {"too large", [] { user()->setMaxUploadMbytes(0); }, "Apply for a contest: failed\n(Size too large.)"},
      {"refused", [this] { server.script("POST", kLookup, halcytest::ApiReply::json("{}", 500), 1); },
       "Apply for a contest: failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pass before ended in a reload, so each case takes a new list, and the project is looked
    // up again because it has to belong to that list.
    list = loadedList();
    project = projectNamed(list, "Rocket");
    // The first case sets the limit to 0, which makes any project too large. It is put back before
    // arrange so that the next case gets past the size check and reaches the server.
    user()->setMaxUploadMbytes(20);
    c.arrange();
    answerLookup(R"({"description":"Sea","division":"0"})");
    lookUp();
    submit({{"Email:", "rin@school.example"}, {"Full name:", "Rin"}, {"Responsible name:", "Ms Sato"}});
    ASSERT_TRUE(answered());
    frames(2);
    ASSERT_NE(list->dialogBox, nullptr);
    EXPECT_EQ(list->dialogBox->titleLabel->getString(), "Apply for a contest");
    EXPECT_EQ(list->dialogBox->messageLabel->getString(), c.message);
    // Unlike a failed cancellation, a failed entry still asks for a reload once its message is
    // closed.
    const int reloads = screen->reloads;
    list->dialogCallback(0);
    frames(2);
    EXPECT_EQ(screen->reloads, reloads + 1);
  }
}

TEST_F(SelectorContestTest, TheNotesLinkOpensTheContestPageOverTheForm) {
  answerLookup(R"({"description":"Sea"})");
  lookUp();
  PEDialogBox* form = list->dialogBox;
  ASSERT_NE(form, nullptr);
  std::vector<PEButton*> buttons;
  collect(form, buttons);
  PEButton* notes = nullptr;
  for (PEButton* button : buttons) {
    // The link shares the form with other buttons and is found by its name, so the check does not
    // depend on where it stands.
    if (button->getName() == "notes") notes = button;
  }
  ASSERT_NE(notes, nullptr);
  EXPECT_TRUE(showsText(notes, "By tapping \"Submit\", you agree to notes here."));
  EXPECT_TRUE(notes->consumesTouch);
  // Remembered so that the page can be seen to open as a scene of its own; popping that scene has
  // to bring back the same form, still open.
  engine::Scene* below = engine::Director::getInstance()->getRunningScene();
  ASSERT_TRUE(notes->onTap);
  notes->onTap(notes);
  frames(3);
  EXPECT_NE(engine::Director::getInstance()->getRunningScene(), below);
  engine::Director::getInstance()->popScene();
  frames(3);
  EXPECT_EQ(list->dialogBox, form);
}

TEST_F(SelectorContestTest, CancellingAsksFirst) {
  project->contestBarcode = kBarcode;
  // Gives the server an entry under this project's id, written as text, so that there is something
  // to cancel.
  server.changeState([](halcytest::ApiState& api) {
    api.contests[0].entries[std::to_string(kId)] = {{"email", "rin@school.example"}};
  });
  // "No" and the close button change nothing.
  for (bool closeOnly : {false, true}) {
    list->showCancelContestDialog(project);
    // The question is a menu of its own and not the list's dialogBox, which stays null until the
    // result is told; hence latestBox.
    PEDialogBox* menu = latestBox();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(showsText(menu, "Are you sure to cancel the contest?"));
    std::vector<engine::MenuItem*> items = menuItems(menu);
    ASSERT_EQ(items.size(), 2u);
    // Entry 0 goes ahead with the cancellation and entry 1 is "No". Both tags are fixed here, so
    // swapping the entries would be noticed.
    EXPECT_EQ(items[0]->getTag(), 1322);
    EXPECT_EQ(items[1]->getTag(), 1323);
    if (closeOnly) {
      menu->dismiss(0);
    } else {
      items[1]->activate();
    }
    // Time for a request that should not exist to arrive, after "No" as well as after the close
    // button.
    frames(10);
    EXPECT_EQ(server.journalSize(), 0u);
    EXPECT_EQ(list->dialogBox, nullptr);
  }

  list->showCancelContestDialog(project);
  menuItems(latestBox())[0]->activate();
  // No loading dialog appears for a cancellation, so the wait is for the result dialog instead.
  ASSERT_TRUE(answered([this] { return list->dialogBox != nullptr; }));
  EXPECT_EQ(list->loadingDialogBox, nullptr) << "no loading dialog for a cancellation";
  EXPECT_EQ(requestsTo("/api/v1/contests/cancel/4900000000001").size(), 1u);
  EXPECT_EQ(list->dialogBox->titleLabel->getString(), "Cancel the contest");
  // After a success the second line holds the project's name; the failure in the next test leaves
  // that line empty.
  EXPECT_EQ(list->dialogBox->messageLabel->getString(), "Cancel: done\nRocket");
  const int reloads = screen->reloads;
  list->dialogCallback(0);
  frames(2);
  EXPECT_EQ(screen->reloads, reloads + 1);
}

TEST_F(SelectorContestTest, AFailedCancellationOnlySaysSo) {
  project->contestBarcode = kBarcode;
  server.script("POST", "/api/v1/contests/cancel/4900000000001", halcytest::ApiReply::json("{}", 500));
  list->showCancelContestDialog(project);
  menuItems(latestBox())[0]->activate();
  ASSERT_TRUE(answered([this] { return list->dialogBox != nullptr; }));
  // Taken before the dialog is dealt with, so a reload caused by closing it would be counted.
  const int reloads = screen->reloads;
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Cancel the contest");
  EXPECT_EQ(done.message, "Cancel: failed\n");
  frames(2);
  // The entry still stands after a failure, so there is nothing new to load and the count must not
  // move.
  EXPECT_EQ(screen->reloads, reloads);
}

}  // namespace
}  // namespace uitest
