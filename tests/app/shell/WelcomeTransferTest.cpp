// Carrying users between installations from the player list, against the API
// test server: the transfer menu, the upload with presigned posting off and
// on, the download by passcode with the replies' addresses and nicknames, and
// every way a download fails without touching the users folder.
#include <algorithm>

#include "TransferFixture.h"
#include "support/ZipArchiveWriter.h"

namespace welcometest {
namespace {

// A test puts users on disk, opens the player list with runList(), drives the row menu and the
// passcode dialog through upload() or download(), and then checks the result message, the server's
// journal and, for downloads, the users folder. The server sees only what the screen sends, so an
// expected number of requests also proves that nothing more reached it.
class WelcomeTransferTest : public TransferTest {
 protected:
  // A user with settings, stores and a project with a picture and a sound.
  static void makeFullUser(const std::string& name) {
    const std::string folder = AppDelegate::getInstance()->getUserFolder(name);
    // The contents are placeholders, since the upload tests compare only the names of the
    // archive's entries. A file added or removed here has to be added to or removed from
    // kFullEntries as well, which holds these six files and "userdata/settings.json".
    writeFile(folder + "/settings.json", "{}");
    writeFile(folder + "/voice.json", "{}");
    writeFile(folder + "/userdata/projects.db", "db");
    writeFile(folder + "/userdata/projects/20000001/project.json", "{}");
    writeFile(folder + "/userdata/projects/20000001/pictures/cat.png", "png");
    writeFile(folder + "/userdata/projects/20000001/sounds/meow.m4a", "m4a");
  }
  // The names keep the order of the request's parts, so comparing them with a literal list also
  // fixes the order and the number of the form fields.
  static std::vector<std::string> partNames(const halcytest::ApiRequest& request) {
    std::vector<std::string> names;
    for (const halcytest::ApiPart& part : request.parts) names.push_back(part.name);
    return names;
  }
  // Gives the first part of that name, or an empty string when there is none. A missing part and
  // an empty one look the same here, so a test that cares about absence compares partNames()
  // instead.
  static std::string part(const halcytest::ApiRequest& request, const std::string& name) {
    for (const halcytest::ApiPart& found : request.parts) {
      if (found.name == name) return found.bytes;
    }
    return "";
  }
  // An archive of a user as another installation uploads it.
  static std::string userArchive(const std::function<void(halcytest::ZipArchiveWriter&)>& fill) {
    // The count is kept between calls, so the archives are named 1.zip, 2.zip and so on, and no
    // two calls in one run write the same file.
    static int count = 0;
    const std::string path = halcytest::makeTemporaryFolder("upload") + std::to_string(++count) + ".zip";
    {
      // The inner block ends the writer's life before readFile() runs, so whatever the writer
      // still puts out when it is destroyed is part of the bytes returned.
      halcytest::ZipArchiveWriter writer(path);
      fill(writer);
    }
    return readFile(path);
  }
  // The download tests share this small archive. Its settings text is compared byte for byte after
  // a download, so a change here has to be made in that check too.
  static std::string goodArchive() {
    return userArchive([](halcytest::ZipArchiveWriter& zip) {
      zip.file("./settings.json", R"({"nickname":"Rin"})");
      zip.file("./userdata/projects.db", "db");
    });
  }
  // Sets what the server knows under a passcode. A second call for the same passcode overwrites
  // both the nickname and the archive, which the loop over failing downloads relies on when it
  // uses "p1" again and again.
  void backup(const std::string& passcode, const std::string& nickname, const std::string& archive) {
    server.changeState([&](halcytest::ApiState& state) {
      state.backups[passcode].nickname = nickname;
      state.backups[passcode].archive = archive;
    });
  }
  // The passcode typed into the upload dialog of the user's menu.
  void upload(WelcomeExistingPlayerScene* screen, const std::string& name, const std::string& passcode) {
    // Each step acts on what the one before opened: the right click opens the menu, the chosen row
    // opens the dialog, and the answer goes into that dialog. The order cannot change.
    rightClick(userButton(screen, name));
    chooseRow(WelcomeExistingPlayerScene::kUploadTag);
    answerTextDialog(screen, passcode);
  }
  void download(WelcomeExistingPlayerScene* screen, const std::string& passcode) {
    // The last button of the list stands for no user: with one user, rowNames() gives {"u1", ""}.
    // It is the one whose menu holds the download row.
    rightClick(screen->getUserButtons().back());
    chooseRow(WelcomeExistingPlayerScene::kDownloadTag);
    answerTextDialog(screen, passcode);
  }
  // The user's settings file ("userdata/settings.json") is written just
  // before the archive, so it is always in it.
  const std::vector<std::string> kFullEntries = {"./settings.json",
                                                 "./userdata/projects.db",
                                                 "./userdata/projects/20000001/pictures/cat.png",
                                                 "./userdata/projects/20000001/project.json",
                                                 "./userdata/projects/20000001/sounds/meow.m4a",
                                                 "./userdata/settings.json",
                                                 "./voice.json"};
};

TEST_F(WelcomeTransferTest, TheMenuOffersUploadOnUsersAndDownloadOnAddAUser) {
  makeUser("u1");
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);
  rightClick(userButton(screen, "u1"));
  // The tags are plain numbers here, so this test notices a change of their values. upload() and
  // download() use the named constants and would follow such a change silently.
  EXPECT_EQ(menuTags(), std::vector<int>{1327});
  EXPECT_EQ(menuTexts(), std::vector<std::string>{"Upload"});
  chooseRow(1327);
  ASSERT_NE(screen->dialogBox, nullptr);
  EXPECT_EQ(screen->dialogBox->titleLabel->getString(), "Upload");
  EXPECT_EQ(messageOf(screen->dialogBox), "Scan or input passcode to upload this user.");
  EXPECT_EQ(screen->inputBox->maxLength, 20);
  EXPECT_EQ(screen->inputBox->getText(), "");
  // The upload dialog has to be gone before the second menu is opened. Otherwise dialogBox would
  // still be set, and the check for a download dialog could pass on the old one.
  screen->endDialog();
  frames(2);

  rightClick(screen->getUserButtons().back());
  EXPECT_EQ(menuTags(), std::vector<int>{1328});
  EXPECT_EQ(menuTexts(), std::vector<std::string>{"Download"});
  chooseRow(1328);
  ASSERT_NE(screen->dialogBox, nullptr);
  EXPECT_EQ(screen->dialogBox->titleLabel->getString(), "Download");
  EXPECT_EQ(messageOf(screen->dialogBox), "Scan or input passcode to download a user.");
}

TEST_F(WelcomeTransferTest, OfflineTheMenuIsAMessage) {
  goOffline();
  makeUser("u1");
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);
  rightClick(userButton(screen, "u1"));
  // There is no menu at all: the right click leads straight to the error dialog, before a passcode
  // is asked for. The empty journal shows that the server was not even tried.
  EXPECT_TRUE(menuRows().empty());
  ASSERT_NE(screen->dialogBox, nullptr);
  EXPECT_EQ(screen->dialogBox->titleLabel->getString(), "Error");
  EXPECT_EQ(messageOf(screen->dialogBox), "No network");
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(WelcomeTransferTest, UploadWithoutPresignedPostingSendsTheFullArchiveAndThePasscode) {
  makeFullUser("u1");
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);
  upload(screen, "u1", "pass-42");
  EXPECT_EQ(resultMessage(screen), "Upload: done");
  EXPECT_EQ(screen->dialogBox->titleLabel->getString(), "Upload");
  const std::vector<halcytest::ApiRequest> journal = server.journal();
  // An ASSERT, because the lines below index the journal and must not run on an empty one.
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].method, "POST");
  EXPECT_EQ(journal[0].path, "/api/v1/users/backup");
  EXPECT_EQ(partNames(journal[0]), (std::vector<std::string>{"file", "token"}));
  EXPECT_EQ(part(journal[0], "token"), "pass-42");
  // The order of the entries in the archive does not matter, so they are sorted first.
  // kFullEntries has to be written in that same byte order, in which '.' comes before '/':
  // "projects.db" stands before everything under "projects/".
  EXPECT_EQ(sorted(entryNames(part(journal[0], "file"))), kFullEntries);
  EXPECT_EQ(journal[0].cookiez.count("api_token"), 0u) << "the upload carries no earlier token";
  EXPECT_EQ(rowNames(screen), (std::vector<std::string>{"u1", ""})) << "no rebuild after an upload";
}

TEST_F(WelcomeTransferTest, UploadWithPresignedPostingSendsTheLightArchiveThenTheFullOneToStorage) {
  // The setting is made before the upload starts. With it on, the first request carries a third
  // field, "presign", and the server's reply sends the client on to the storage with a second
  // request.
  Settings::getInstance()->setPresignedPost(true);
  makeFullUser("u1");
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);
  upload(screen, "u1", "pass-7");
  EXPECT_EQ(resultMessage(screen), "Upload: done");
  const std::vector<halcytest::ApiRequest> journal = server.journal();
  ASSERT_EQ(journal.size(), 2u) << "the result waits for the second reply";
  EXPECT_EQ(partNames(journal[0]), (std::vector<std::string>{"file", "token", "presign"}));
  EXPECT_EQ(part(journal[0], "presign"), "1");
  // The light archive holds four of the seven full entries: voice.json, the picture and the sound
  // are left out and travel only in the archive for the storage.
  EXPECT_EQ(sorted(entryNames(part(journal[0], "file"))),
            (std::vector<std::string>{"./settings.json", "./userdata/projects.db",
                                      "./userdata/projects/20000001/project.json", "./userdata/settings.json"}));
  EXPECT_EQ(journal[1].origin, server.otherOrigin());
  EXPECT_EQ(journal[1].path, "/backup-uploads");
  // The file comes last on purpose. Storage services that take such presigned forms ignore the
  // fields that follow the file, so the policy and the signature have to be sent before it.
  EXPECT_EQ(partNames(journal[1]), (std::vector<std::string>{"acl", "key", "policy", "x-amz-signature", "file"}));
  EXPECT_EQ(part(journal[1], "key"), "backups/pass-7");
  EXPECT_EQ(sorted(entryNames(part(journal[1], "file"))), kFullEntries);
  EXPECT_FALSE(journal[1].hasCookiez) << "nothing of ours goes to the storage";
  bool stored = false;
  // changeState() serves for reading here. The answer leaves the lambda through the captured bool,
  // so the check itself runs outside it.
  server.changeState([&](halcytest::ApiState& state) { stored = !state.backups["pass-7"].archive.empty(); });
  EXPECT_TRUE(stored);
}

TEST_F(WelcomeTransferTest, ARefusalOfTheStorageEndsTheUploadWithItsError) {
  Settings::getInstance()->setPresignedPost(true);
  // Only the storage's reply is scripted. The request to the API gets its usual answer with the
  // form, which is why the journal below holds two requests, and the text of the storage's "error"
  // becomes the second line of the message.
  server.scriptOther("POST", "/backup-uploads", halcytest::ApiReply::json(R"({"error":"Policy expired"})", 403));
  makeFullUser("u1");
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);
  upload(screen, "u1", "pass-8");
  EXPECT_EQ(resultMessage(screen), "Upload: failed\nPolicy expired");
  EXPECT_EQ(server.journalSize(), 2u);
}

// One scripted reply to the backup request and what must come of it. The field requests is the
// size of the whole journal, so 1 means that no second request reached the test server.
struct UploadCase {
  const char* name;
  const char* passcode;
  halcytest::ApiReply reply;
  const char* message;
  size_t requests;
};

TEST_F(WelcomeTransferTest, UploadRepliesAndPasscodes) {
  // This test does not switch presigned posting on, yet several replies carry a storage form, so
  // it is the reply that decides what happens. Each of these forms is unusable in its own way and
  // ends as a plain failure. A second line appears only when the reply is JSON with an "error"
  // text; the HTML reply adds none.
  const UploadCase cases[] = {
      {"empty passcode", "", halcytest::ApiReply::json("{}"), "Upload: done", 1},
      {"refused with an error", "p1", halcytest::ApiReply::json(R"({"error":"Unknown passcode"})", 422),
       "Upload: failed\nUnknown passcode", 1},
      {"refused without a text", "p1", halcytest::ApiReply::html("<p>busy</p>", 503), "Upload: failed", 1},
      {"storage form with a field that is no text", "p1",
       halcytest::ApiReply::json(R"({"presigned_post":{"url":"http://127.0.0.2:1/x","fields":{"a":{"b":"c"}}}})"),
       "Upload: failed", 1},
      {"storage form without an address", "p1", halcytest::ApiReply::json(R"({"presigned_post":{"fields":{}}})"),
       "Upload: failed", 1},
      {"storage form on a file address", "p1",
       halcytest::ApiReply::json(R"({"presigned_post":{"url":"file:///tmp/upload","fields":{}}})"),
       "Upload: failed", 1},
      {"storage form on plain http elsewhere", "p1",
       halcytest::ApiReply::json(R"({"presigned_post":{"url":"http://storage.example/u","fields":{}}})"),
       "Upload: failed", 1},
  };
  makeFullUser("u1");
  for (const UploadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One server serves every case, so the journal is emptied to make the count below that of this
    // case alone.
    server.clearJournal();
    server.script("POST", "/api/v1/users/backup", c.reply, 1);
    WelcomeExistingPlayerScene* screen = runList();
    ASSERT_NE(screen, nullptr);
    upload(screen, "u1", c.passcode);
    EXPECT_EQ(resultMessage(screen), c.message);
    // The requests are counted a few frames after the result has shown, so that one sent late
    // would be counted too.
    frames(5);
    EXPECT_EQ(server.journalSize(), c.requests);
    // An empty passcode is not refused on upload: the archive goes out without a "token" field.
    // The names are compared because part() could not tell a missing field from an empty one.
    if (std::string(c.passcode).empty()) {
      EXPECT_EQ(partNames(server.journal().at(0)), std::vector<std::string>{"file"}) << "no token field";
    }
  }
}

TEST_F(WelcomeTransferTest, DownloadLooksThePasscodeUpAsOneSegmentAndAddsTheUser) {
  makeUser("u1");
  // Sent as they are, the slash would split the path and the question mark would start a query.
  // Encoded as %2F and %3F, "a/b?c" stays one segment, "a%2Fb%3Fc", and the archive's address
  // carries the same form.
  backup("a/b?c", "Rin", goodArchive());
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);
  download(screen, "a/b?c");
  EXPECT_EQ(resultMessage(screen), "Download: done\nRin");
  const std::vector<halcytest::ApiRequest> journal = server.journal();
  // The first request looks the passcode up, and the second fetches the archive from the address
  // in the reply.
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].method, "GET");
  EXPECT_EQ(journal[0].path, "/api/v1/users/backup/a%2Fb%3Fc");
  EXPECT_EQ(journal[1].origin, server.otherOrigin());
  EXPECT_EQ(journal[1].path, "/backups/a%2Fb%3Fc");
  EXPECT_FALSE(journal[1].hasCookiez) << "no token goes to another origin";
  EXPECT_EQ(readFile(AppDelegate::getInstance()->getUserFolder("Rin") + "/settings.json"), R"({"nickname":"Rin"})");
  EXPECT_TRUE(leftovers().empty());
  // OK rebuilds the list with the new user.
  tapNode(buttonsOf(screen->dialogBox).front(), 9);
  frames(4);
  auto* list = dynamic_cast<WelcomeExistingPlayerScene*>(PEBaseScene::getRunningBaseScene());
  ASSERT_NE(list, nullptr);
  // After the tap, screen is compared only as an address and not followed, because the scene it
  // points to may be gone once the list has been rebuilt.
  EXPECT_NE(list, screen);
  EXPECT_NE(userButton(list, "Rin"), nullptr);
  EXPECT_NE(userButton(list, "u1"), nullptr);
}

TEST_F(WelcomeTransferTest, ARelativeArchiveAddressIsTakenOnTheApiAndAnExistingNicknameGetsATimeStamp) {
  makeUser("Rin");
  backup("p9", "Rin", goodArchive());
  server.changeState([](halcytest::ApiState& state) { state.backupUrlRelative = true; });
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);
  download(screen, "p9");
  // The message shows the nickname as the reply gave it, without the stamp that the folder's name
  // gets below.
  EXPECT_EQ(resultMessage(screen), "Download: done\nRin");
  const std::vector<halcytest::ApiRequest> journal = server.journal();
  ASSERT_EQ(journal.size(), 2u);
  // The relative address "/backups/p9" resolves against the API's own origin, whereas the absolute
  // address of the test before led to the other one.
  EXPECT_EQ(journal[1].origin, server.baseUrl());
  EXPECT_EQ(journal[1].path, "/backups/p9");
  const std::set<std::string> names = users();
  ASSERT_EQ(names.size(), 2u);
  // A set is sorted and "Rin" is a prefix of the stamped name, so the user who was there first
  // comes first and the last element is the downloaded one.
  const std::string second = *names.rbegin();
  EXPECT_EQ(second.rfind("Rin", 0), 0u);
  // Three characters of "Rin" and fifteen of the time stamp make eighteen.
  EXPECT_EQ(second.size(), 3u + 15u) << second;
  EXPECT_EQ(readFile(AppDelegate::getInstance()->getUserFolder(second) + "/userdata/projects.db"), "db");
}

// There are two kinds of case. With an empty lookup, the nickname and the archive are stored on
// the server and the usual lookup answers; otherwise the lookup's text is the reply, and the two
// other fields stay unused.
struct FailedDownloadCase {
  const char* name;
  std::string nickname;
  // A std::string and not a C string like name, because the bytes of a zip can include zeros,
  // which would cut a C string short.
  std::string archive;
  // When not empty, the lookup answers this instead.
  std::string lookup;
  const char* message;
};

TEST_F(WelcomeTransferTest, EveryFailedDownloadLeavesTheUsersAsTheyWere) {
  makeUser("u1");
  // Built once. The two nickname cases use it whole, so only the nickname can make them fail. The
  // truncated case keeps half of its bytes, which loses the central directory that a zip has at
  // its end.
  const std::string good = goodArchive();
  const FailedDownloadCase cases[] = {
      {"parent nickname", "..", good, "", "Download: failed"},
      {"nickname with a slash", "a/b", good, "", "Download: failed"},
      {"zip slip", "Evil",
       userArchive([](auto& zip) {
         // A harmless entry comes first, so the archive starts well and goes wrong only at its
         // second entry, whose path climbs out of the folder.
         zip.file("./settings.json", "{}");
         zip.file("../../escaped.json", "{}");
       }),
       "", "Download: failed"},
      {"past the caps", "Big",
       userArchive([](auto& zip) {
         zip.file("./settings.json", "{}");
         // 4u << 20 is 4,194,304 bytes of zeros, written as a single entry.
         zip.zeros("./userdata/big.db", 4u << 20);
       }),
       "", "Download: failed"},
      {"truncated", "Cut", good.substr(0, good.size() / 2), "", "Download: failed"},
      {"unknown passcode", "", "", R"({"error":"unknown passcode"})", "Download: failed\nunknown passcode"},
      {"file address", "", "", R"({"url":"file:///etc/passwd","nickname":"Rin"})", "Download: failed"},
      {"plain http elsewhere", "", "", R"({"url":"http://storage.example/a","nickname":"Rin"})",
       "Download: failed"},
      {"no archive behind the address", "", "", R"({"url":"/backups/none","nickname":"Rin"})",
       "Download: failed"},
  };
  for (const FailedDownloadCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearJournal();
    if (c.lookup.empty()) {
      backup("p1", c.nickname, c.archive);
    } else {
      server.script("GET", "/api/v1/users/backup/p1", halcytest::ApiReply::json(c.lookup, 404), 1);
    }
    WelcomeExistingPlayerScene* screen = runList();
    ASSERT_NE(screen, nullptr);
    download(screen, "p1");
    EXPECT_EQ(resultMessage(screen), c.message);
    // The whole set is compared, so a user left half unpacked under any name would show up here.
    EXPECT_EQ(users(), std::set<std::string>{"u1"});
    EXPECT_TRUE(leftovers().empty());
    for (const halcytest::ApiRequest& request : server.journal()) EXPECT_NE(request.path, "/etc/passwd");
    // OK keeps the list as it is.
    tapNode(buttonsOf(screen->dialogBox).front(), 9);
    frames(4);
    // The same scene object is still running: after a failure OK only closes the dialog, whereas
    // after a success it builds a new list.
    EXPECT_EQ(PEBaseScene::getRunningBaseScene(), screen);
  }
  EXPECT_FALSE(platform::isDirectory(platform::getApplicationSupportPath("escaped.json")));
}

TEST_F(WelcomeTransferTest, ALookupWithoutAddressAndNicknameEndsAsDoneWithoutAUser) {
  makeUser("u1");
  // The reply has an address but no nickname. The archive is then not requested, as the single
  // journal entry shows, and the message is "Download: done" without a second line.
  server.script("GET", "/api/v1/users/backup/p1", halcytest::ApiReply::json(R"({"url":"/backups/p1"})"), 1);
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);
  download(screen, "p1");
  EXPECT_EQ(resultMessage(screen), "Download: done");
  EXPECT_EQ(server.journalSize(), 1u);
  EXPECT_EQ(users(), std::set<std::string>{"u1"});
}

TEST_F(WelcomeTransferTest, AnEmptyPasscodeDownloadsNothing) {
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);
  download(screen, "");
  // Ten frames give a request or a dialog time to appear. An upload with an empty passcode, by
  // contrast, is sent.
  frames(10);
  EXPECT_EQ(screen->loadingDialogBox, nullptr);
  EXPECT_EQ(screen->dialogBox, nullptr);
  EXPECT_EQ(server.journalSize(), 0u);
}

}  // namespace
}  // namespace welcometest
