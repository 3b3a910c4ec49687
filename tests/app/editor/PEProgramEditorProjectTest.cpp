// The project file on real files: which options are written and how, what
// reading makes of the values it finds, the movie list, the per-language file,
// locked, empty, missing and damaged projects, and when saving writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "EditorProjectFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "engine/2d/Label.h"
#include "projects/PEProjectManager.h"
#include "script/PEValue.h"
#include "sound/PESound.h"
#include "stage/PEPoseImage.h"

namespace editortest {
namespace {

// An id from the range of the user's own projects. The range matters: a teacher's write marks this
// project as edited by a teacher, but not one with the id 10000030.
constexpr int kOwnId = 20000010;
// A backdrop with one instance: enough for a project that can be saved.
const std::string kBackdrop = R"("background":{"attributes":{"id":"1"},"instances":[{"x":0,"y":0,"z":0}]})";

// Both arguments are raw JSON. The rest is put straight after the characters list, so it has to
// begin with a comma, as in ,"movies":["a.mp4"].
std::string projectWith(const std::string& attributes, const std::string& rest = "") {
  return R"({"attributes":)" + attributes + "," + kBackdrop + R"(,"characters":[])" + rest + "}";
}

using ProjectFileTest = EditorProjectTest;

TEST_F(ProjectFileTest, OptionsAreWrittenOnlyWhenTheyDifferFromTheirDefaultsAndInTheirOwnForms) {
  // Both texts are the attributes object alone. The written one is compared character by
  // character, so key order and the choice between number and text count too.
  struct Case {
    std::string read;
    std::string written;
  };
  // The include list is written even for {}. A maxInstances of 99 comes back as the text "99",
  // while gridSize, cameraEnabled, recorderEnabled and tapBlockToPlay come back as numbers even
  // when read as text. In the include list, the entry that is no text and the second physics are
  // dropped.
  const Case cases[] = {
      {"{}", R"({"include":["default"]})"},
      {R"({"maxInstances":"100","hiddenMessagePrefix":".","gridSize":0,"tapBlockToPlay":"0"})",
       R"({"include":["default"]})"},
      {R"({"maxInstances":99,"hiddenMessagePrefix":""})",
       R"({"hiddenMessagePrefix":"","include":["default"],"maxInstances":"99"})"},
      {R"({"cameraEnabled":0,"recorderEnabled":"2","tapBlockToPlay":"2","gridSize":20})",
       R"({"cameraEnabled":0,"gridSize":20,"include":["default"],"recorderEnabled":2,"tapBlockToPlay":2})"},
      {R"({"star":3,"compatMode":"1","description":"Hello","watermark":"School"})",
       R"({"compatMode":"1","description":"Hello","include":["default"],"star":"3","watermark":"School"})"},
      {R"({"include":["default","physics",{},"physics"],"noThumbnailUpdate":true,"resetInstancesOnStop":"1"})",
       R"({"include":["default","physics"],"noThumbnailUpdate":"1","resetInstancesOnStop":"1"})"},
      // Settings of the user and unknown keys do not stay in the file.
      {R"({"showVAList":"1","makeLocalVariable":true,"unknown":"x","lock":"0"})",
       R"({"include":["default"]})"},
      {R"({"showblocks":["@forward","@playSound"],"scrapped":"1","disableShare":true})",
       R"({"disableShare":"1","include":["default"],"scrapped":"1","showblocks":["@forward","@playSound"]})"},
      // A number where a text is expected reads as 0.
      {R"({"maxInstances":"many","gridSize":{"x":1},"description":["a"]})",
       R"({"include":["default"],"maxInstances":"0"})"},
  };
  PEProjectRef* own = project(kOwnId);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.read);
    // The same handle is opened again for each case, so an option surviving from the case before
    // would show up in the written text.
    ASSERT_TRUE(openText(own, projectWith(each.read)));
    EXPECT_EQ(writtenAttributes(), each.written);
  }
  // These were switched on by the case that names both keys. The cases after it lack the keys, so
  // a missing key leaves the user's setting alone instead of clearing it.
  EXPECT_TRUE(user->isShowVAList());
  EXPECT_TRUE(user->isMakeLocalVariable());
  ASSERT_TRUE(openText(own, projectWith(R"({"showVAList":false,"makeLocalVariable":"0"})")));
  EXPECT_FALSE(user->isShowVAList());
  EXPECT_FALSE(user->isMakeLocalVariable());
  // The 3 in the list is no text and must not stop the reading: the two names after it still set
  // the pose and the sound flag.
  ASSERT_TRUE(openText(own, projectWith(R"({"showblocks":["@forward",3,"@setPoseN","@playSound"]})")));
  EXPECT_TRUE(editor->showblocksHasSound);
  EXPECT_TRUE(editor->showblocksHasPose);
  // A project without showblocks or camera options falls back to -1, the value at which the blocks
  // decide whether a student may edit poses.
  ASSERT_TRUE(openText(own, projectWith("{}")));
  EXPECT_EQ(editor->cameraEnabled, -1);
  EXPECT_EQ(editor->maxInstances, 100);
}

TEST_F(ProjectFileTest, BooleanOptionsAreSetExactlyByTrueOrTheTextOne) {
  struct Case {
    // Raw JSON, so a text carries its own quotes: "1" in quotes sets the option, while the bare
    // number 2 does not.
    std::string value;
    bool set;
  };
  const Case cases[] = {{"true", true},      {R"("1")", true}, {"false", false}, {R"("0")", false},
                        {R"("yes")", false}, {"2", false},     {"null", false},  {"[1]", false}};
  PEProjectRef* own = project(kOwnId);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.value);
    // The same value goes into three options at once, so one opening shows that they all follow
    // the same rule.
    ASSERT_TRUE(openText(own, projectWith(R"({"noThumbnailUpdate":)" + each.value + R"(,"scrapped":)" +
                                          each.value + R"(,"hasTeacherEdited":)" + each.value + "}")));
    EXPECT_EQ(editor->noThumbnailUpdate, each.set);
    EXPECT_EQ(editor->scrapped, each.set);
    EXPECT_EQ(editor->hasTeacherEdited, each.set);
  }
}

TEST_F(ProjectFileTest, ScrappingPermissionFollowsTheListAndIsIgnoredInSharedWorks) {
  PEProjectRef* sample = project(10000020, SAMPLE);
  ASSERT_TRUE(openText(sample, projectWith("{}")));
  EXPECT_TRUE(editor->canScrap);
  // The file had no such key. A sample project writes the permission it got by default, unlike the
  // options that are left out while they hold their defaults.
  EXPECT_EQ(writtenAttributes(), R"({"canScrap":"1","include":["default"]})");
  ASSERT_TRUE(openText(sample, projectWith(R"({"canScrap":"0"})")));
  EXPECT_FALSE(editor->canScrap);

  // The same empty attributes give the opposite default here: a school project is written with 0,
  // a sample project with 1.
  PEProjectRef* school = project(10000021, SCHOOL);
  ASSERT_TRUE(openText(school, projectWith("{}")));
  EXPECT_EQ(writtenAttributes(), R"({"canScrap":"0","include":["default"]})");
  PEProjectRef* own = project(kOwnId);
  ASSERT_TRUE(openText(own, projectWith(R"({"canScrap":"1"})")));
  EXPECT_EQ(writtenAttributes(), R"({"canScrap":"1","include":["default"]})");

  // The same attribute that the own project above keeps is ignored here, and the permission reads
  // as false.
  PEProjectRef* shared = project(30000100, MINE);
  ASSERT_TRUE(openText(shared, projectWith(R"({"canScrap":"1"})")));
  EXPECT_FALSE(editor->canScrap);
}

TEST_F(ProjectFileTest, TheFileNamesOnlyAProjectWithoutANameAndALessonComesBackFromTheHandle) {
  PEProjectRef* named = project(kOwnId, MINE, "Mine");
  // The handle already has a name, so the name in the file loses. The lesson goes the other way
  // and is copied from the file, as the number 4, to the handle.
  ASSERT_TRUE(openText(named, projectWith(R"({"name":"Other","lesson":"4"})")));
  EXPECT_EQ(named->getName(""), "Mine");
  EXPECT_TRUE(editor->hasLesson);
  EXPECT_EQ(named->lesson, 4);
  // Changed on the handle after reading, to show that writing takes the lesson from there: the
  // file said 4, the written text says 5. The name is written as an object keyed by language,
  // although the file had a plain text.
  named->lesson = 5;
  EXPECT_EQ(writtenAttributes(), R"({"include":["default"],"lesson":"5","name":{"en":"Mine"}})");

  PEProjectRef* unnamed = project(kOwnId + 1);
  // The entry for xx is a list and not a name. The project must open all the same and keep the two
  // usable names.
  ASSERT_TRUE(openText(unnamed, projectWith(R"({"name":{"en":"Cat","ja":"ねこ","xx":[1]}})")));
  EXPECT_EQ(unnamed->getName("en"), "Cat");
  EXPECT_EQ(unnamed->getName("ja"), "ねこ");
  EXPECT_FALSE(editor->hasLesson);
}

TEST_F(ProjectFileTest, ATeacherWritingAnOwnProjectMarksItAsEditedByATeacher) {
  PEProjectRef* own = project(kOwnId);
  // The role is set before the project is opened and written, since the mark depends on who is
  // writing.
  user->forceRole(1);
  ASSERT_TRUE(openText(own, projectWith("{}")));
  EXPECT_EQ(writtenAttributes(), R"({"hasTeacherEdited":"1","include":["default"]})");
  // Both the editor and the handle carry the mark after the write.
  EXPECT_TRUE(editor->hasTeacherEdited);
  EXPECT_TRUE(own->hasTeacherEdited);

  // Still a teacher, but this id lies outside the range of own projects, so no mark is written.
  PEProjectRef* content = project(10000030);
  ASSERT_TRUE(openText(content, projectWith("{}")));
  EXPECT_EQ(writtenAttributes(), R"({"include":["default"]})");
}

TEST_F(ProjectFileTest, TopLevelMembersComeInByteOrderAndAttributesThatAreNoObjectReadAsEmpty) {
  PEProjectRef* own = project(kOwnId);
  const std::string program =
      R"({"attributes":{"type":"program","x":0,"y":0},"program":[{"call":"~onStart","callArgs":[]}]})";
  // The members come in the wrong order on purpose, with movies first and attributes near the end,
  // so the order checked below cannot simply be copied from the input.
  ASSERT_TRUE(
      openText(own, R"({"movies":["m.mp4"],"characters":[{"attributes":{"id":"10000003","name":"Cat"},)"
                    R"("programs":[)" +
                        program + R"(]}],"attributes":"broken",)" + kBackdrop + "}"));
  // With attributes that are a text, the defaults still apply: the default include is listed and
  // its library is loaded.
  ASSERT_NE(editor->includeCharacter, nullptr);
  EXPECT_EQ(editor->includeList, std::vector<std::string>{"default"});
  const std::string written = editor->serializeProject();
  const size_t attributes = written.find(R"("attributes")");
  // Position 1 is right behind the opening brace.
  EXPECT_EQ(attributes, 1u);
  EXPECT_LT(attributes, written.find(R"("background")"));
  EXPECT_LT(written.find(R"("background")"), written.find(R"("characters")"));
  EXPECT_LT(written.find(R"("characters")"), written.find(R"("movies")"));
  // No name or value in this project contains a blank or a line break, so one found here could
  // come just from formatting.
  EXPECT_EQ(written.find(' '), std::string::npos);
  EXPECT_EQ(written.find('\n'), std::string::npos);
  // The list counts the backdrop as well: it takes the first place and Cat the second.
  ASSERT_EQ(editor->getCharacters().size(), 2u);
  EXPECT_EQ(editor->getCharacters()[1]->getName(), "Cat");
}

TEST_F(ProjectFileTest, MoviesGainAndLoseTheirFolderAndTemplateCopiesGetTheFirstLessonsHelp) {
  PEProjectRef* own = project(kOwnId);
  ASSERT_TRUE(openText(
      own, projectWith("{}", R"(,"movies":["a.mp4","https://example.test/b.mp4",{},"help_1/c.png"])")));
  // Reading puts custom/ before a plain name and before one with a subfolder, leaves a full
  // address as it is and drops the entry that is no text.
  EXPECT_EQ(editor->movies,
            (std::vector<std::string>{"custom/a.mp4", "https://example.test/b.mp4", "custom/help_1/c.png"}));
  // Writing takes the folder off again, so the file does not collect one more custom/ with each
  // round of reading and saving.
  EXPECT_EQ(written().get("movies").serialize(),
            canonical(R"(["a.mp4","https://example.test/b.mp4","help_1/c.png"])"));

  struct Case {
    // The project this one was copied from; 0 stands for no copy. The help is given for 10000305
    // but not for 10000301.
    int original;
    // The user's current lesson. Lesson 19 still gets the help and lesson 20 gets none.
    int lesson;
    bool japanese;
    // Spliced into the project text. A list that is given but empty, as in the fifth case, counts
    // as a choice and keeps the help from being filled in.
    std::string movies;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> english = {"custom/help_0/lesson0-2.png", "custom/help_0/lesson0-3.png"};
  const std::vector<std::string> japanese = {"custom/help_0/lesson0-ja-2.png",
                                             "custom/help_0/lesson0-ja-3.png"};
  const Case cases[] = {
      {10000305, 19, false, "", english},
      {10000305, 19, true, "", japanese},
      {10000305, 20, false, "", {}},
      {10000301, 1, false, "", {}},
      {10000305, 1, false, R"(,"movies":[])", {}},
      {0, 1, false, "", {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(std::to_string(each.original) + " lesson " + std::to_string(each.lesson));
    // Language and lesson are set before the project is opened, because reading is the step that
    // picks the pictures: lesson0-2.png in English, lesson0-ja-2.png in Japanese.
    AppDelegate::getInstance()->setLanguage(each.japanese ? engine::LanguageType::JAPANESE
                                                          : engine::LanguageType::ENGLISH);
    user->setLessonNo(each.lesson);
    PEProjectRef* copy = project(kOwnId + 1);
    // The origin is known from the handle alone; the project text says nothing about it.
    copy->originalProjectId = each.original;
    ASSERT_TRUE(openText(copy, projectWith("{}", each.movies)));
    EXPECT_EQ(editor->movies, each.expected);
  }
  // Help chosen on reading is not a change, and is kept once something else changes.
  ASSERT_TRUE(editor->movies.empty());
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
  user->setLessonNo(1);
  PEProjectRef* copy = project(kOwnId + 2);
  copy->originalProjectId = 10000305;
  ASSERT_TRUE(openText(copy, projectWith("{}")));
  EXPECT_FALSE(editor->saveProject());
  // Any real edit will do. The help pictures then go into the file along with it.
  editor->description = "changed";
  ASSERT_TRUE(editor->saveProject());
  EXPECT_EQ(parseJson(readFile(editor->projectJsonPath)).get("movies").serialize(),
            canonical(R"(["help_0/lesson0-2.png","help_0/lesson0-3.png"])"));
}

TEST_F(ProjectFileTest, ASaveWithoutAnEditWritesNothingAndEachChangeIsWrittenOnce) {
  PEProjectRef* own = project(kOwnId);
  own->isNew = true;
  // Formatting of the file and defaults supplied by reading are not changes.
  const std::string original =
      "{ \"attributes\" : { \"maxInstances\" : \"100\" },\n  " + kBackdrop + ",\n  \"characters\" : [ ] }\n";
  // The text differs from what the editor would write in its blanks and in the spelled-out default
  // of 100, so comparing raw files would wrongly report a change.
  ASSERT_TRUE(openText(own, original));
  EXPECT_NE(editor->savedHash, 0u);
  // Both hashes start out equal. A later save moves savedHash and leaves openedHash, which tells
  // what has changed since opening.
  EXPECT_EQ(editor->savedHash, editor->openedHash);
  EXPECT_FALSE(editor->saveProject());
  // Even the odd spacing survives, because a save without a change does not touch the file.
  EXPECT_EQ(readFile(editor->projectJsonPath), original);
  EXPECT_NE(log.text().find("project.json is not changed"), std::string::npos);
  EXPECT_TRUE(own->isNew);
  EXPECT_FALSE(editor->savedOnce);

  // An award saves the project at once.
  editor->setStar(2);
  EXPECT_NE(log.text().find("saveProject=" + editor->projectJsonPath), std::string::npos);
  const std::string written = readFile(editor->projectJsonPath);
  // The file holds exactly what the serializer returns, so a second save finds nothing to do.
  EXPECT_EQ(written, editor->serializeProject());
  EXPECT_NE(written.find(R"("star":"2")"), std::string::npos);
  // The handle learns the new star and loses its isNew mark through the save that succeeded; a
  // failed save leaves both alone.
  EXPECT_EQ(own->star, 2);
  EXPECT_FALSE(own->isNew);
  EXPECT_TRUE(editor->savedOnce);
  EXPECT_NE(editor->savedHash, editor->openedHash);
  // The text goes to a temporary file beside the project first, and none may be left behind after
  // a good save.
  EXPECT_FALSE(exists(editor->projectJsonPath + ".tmp"));
  EXPECT_FALSE(editor->saveProject());
}

TEST_F(ProjectFileTest, AFailedWriteKeepsTheOldFileAndTheNextSaveWritesTheChange) {
  PEProjectRef* own = project(kOwnId);
  own->isNew = true;
  const std::string original = projectWith("{}");
  ASSERT_TRUE(openText(own, original));
  // Kept to show that a failed save does not move the hash.
  const uint64_t openedHash = editor->savedHash;
  editor->description = "changed";

  const std::string folder = folderOf(own);
  const std::string temporary = editor->projectJsonPath + ".tmp";
  // Without write permission on the folder no new file can be created in it. The existing
  // project.json could still be written to, so the save fails at its temporary file.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  // A read-only folder does not stop root: a folder where the temporary file
  // would go stops the write then.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::mkdir(temporary.c_str(), 0755), 0);
  }
  // The award's own save fails as well.
  editor->setStar(1);
  EXPECT_FALSE(editor->saveProject());
  if (root) {
    ASSERT_EQ(::rmdir(temporary.c_str()), 0);
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(readFile(editor->projectJsonPath), original);
  EXPECT_FALSE(exists(editor->projectJsonPath + ".tmp"));
  // If the hash had moved, the next save would take the change for written and skip it.
  EXPECT_EQ(editor->savedHash, openedHash);
  // The editor already has the star but the handle does not, as the handle follows what is on
  // disk.
  EXPECT_EQ(own->star, 0);
  EXPECT_TRUE(own->isNew);
  EXPECT_FALSE(editor->savedOnce);
  EXPECT_NE(log.text().find("saveProject failed=" + editor->projectJsonPath), std::string::npos);

  // No further edit is made: the old hash alone makes this save write both the description and the
  // star.
  EXPECT_TRUE(editor->saveProject());
  EXPECT_EQ(readFile(editor->projectJsonPath), editor->serializeProject());
  EXPECT_EQ(parseJson(readFile(editor->projectJsonPath)).get("attributes").get("description").to_str(),
            "changed");
  EXPECT_EQ(own->star, 1);
  EXPECT_FALSE(own->isNew);
  EXPECT_TRUE(editor->savedOnce);
}

TEST_F(ProjectFileTest, ALockedProjectIsNeverWrittenAndAnEmptyOneNeverSaved) {
  PEProjectRef* own = project(kOwnId);
  const std::string locked = projectWith(R"({"lock":"1","description":"x"})");
  ASSERT_TRUE(openText(own, locked));
  EXPECT_TRUE(editor->lock);
  // No hash is taken for a locked project. The 0 makes the first save below see a change.
  EXPECT_EQ(editor->savedHash, 0u);
  editor->description = "changed";
  // The result says that a change was found, not that a file was written: the text on disk stays
  // the locked one. This call also passes the lock on to the handle.
  EXPECT_TRUE(editor->saveProject());
  EXPECT_TRUE(own->lock);
  // The save before has recorded the content, so the same content now counts as unchanged.
  EXPECT_FALSE(editor->saveProject());
  EXPECT_NE(log.text().find("project.json is not changed"), std::string::npos);
  EXPECT_EQ(readFile(editor->projectJsonPath), locked);

  // A handle that is already locked opens locked even when the file says nothing.
  ASSERT_TRUE(openText(own, projectWith("{}")));
  // The lock comes from the handle, which the first save above had marked, and not from the file.
  EXPECT_TRUE(editor->lock);

  PEProjectRef* empty = project(kOwnId + 1);
  // The characters are an object instead of a list and there is no backdrop. Reading stops there,
  // and even the description x is not taken over.
  const std::string noCharacters = R"({"attributes":{"description":"x"},"characters":{}})";
  ASSERT_TRUE(openText(empty, noCharacters));
  EXPECT_NE(log.text().find("project has no character"), std::string::npos);
  EXPECT_EQ(editor->background, nullptr);
  EXPECT_TRUE(editor->getCharacters().empty());
  EXPECT_EQ(editor->description, "");
  editor->description = "changed";
  // There is an edit to save, but writing it would replace the file with a project that has no
  // characters.
  EXPECT_FALSE(editor->saveProject());
  EXPECT_NE(log.text().find("ignore saveProject for empty project"), std::string::npos);
  EXPECT_EQ(readFile(editor->projectJsonPath), noCharacters);
}

TEST_F(ProjectFileTest, MissingEmptyAndDamagedFilesDoNotOpen) {
  struct Case {
    const char* content;  // null: no file at all
    const char* logged;
  };
  // The array and the quoted text are valid JSON but no object, and the unfinished object cannot
  // be parsed at all. All three end in the same message.
  const Case cases[] = {
      {nullptr, "project not found"},  {"", "project is empty"},
      {"[1,2]", "project is null"},    {R"({"characters":[)", "project is null"},
      {"\"text\"", "project is null"},
  };
  PEProjectRef* own = project(kOwnId);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.logged);
    const std::string path = folderOf(own) + "/project.json";
    // Removes the file of the case before, so that the case without content really finds none.
    platform::removeFile(path);
    if (each.content) writeFile(path, each.content);
    // Every attempt gets a new editor, so an empty backdrop is the outcome of this opening.
    newEditor();
    EXPECT_FALSE(open(own));
    const std::string lines = log.text();
    EXPECT_NE(lines.find("loadProject=" + path), std::string::npos);
    EXPECT_NE(lines.rfind(each.logged), std::string::npos);
    EXPECT_EQ(editor->background, nullptr);
    EXPECT_FALSE(editor->saveProject());
    // The refused save must not create a file where there was none, nor remove the one that could
    // not be read.
    EXPECT_EQ(exists(path), each.content != nullptr);
  }
  EXPECT_NE(log.text().find("parseJson failed"), std::string::npos);
}

TEST_F(ProjectFileTest, TheFileOfTheLanguageIsReadAndOverwrittenInPlace) {
  PEProjectRef* own = project(kOwnId);
  const std::string folder = folderOf(own);
  const std::string plain = projectWith(R"({"description":"plain"})");
  const std::string japanese = projectWith(R"({"description":"ja"})");
  // Written before the first opening, which is in English, to show that the Japanese file is left
  // aside then.
  writeFile(folder + "/project-ja.json", japanese);

  ASSERT_TRUE(openText(own, plain));
  EXPECT_EQ(editor->projectJsonPath, folder + "/project.json");
  EXPECT_EQ(editor->description, "plain");

  // The path is chosen on opening, so the switch of language is followed by a new editor and a new
  // opening of the same project.
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  newEditor();
  ASSERT_TRUE(open(own));
  EXPECT_EQ(editor->projectJsonPath, folder + "/project-ja.json");
  EXPECT_EQ(editor->description, "ja");
  editor->description = "changed";
  ASSERT_TRUE(editor->saveProject());
  EXPECT_EQ(parseJson(readFile(folder + "/project-ja.json")).get("attributes").get("description").to_str(),
            "changed");
  // Saving in Japanese goes to the Japanese file and leaves the plain one as it was.
  EXPECT_EQ(readFile(folder + "/project.json"), plain);

  // The backup of the language's file is made once and then left alone.
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  // As long as the Japanese backup does not exist, the path falls back to the plain name. Once it
  // has been made, the same call returns the Japanese one.
  EXPECT_EQ(AppDelegate::getInstance()->getProjectBackupJsonPath(folder), folder + "/project_backup.json");
  ASSERT_TRUE(manager->ensureProjectBackup(own));
  EXPECT_EQ(AppDelegate::getInstance()->getProjectBackupJsonPath(folder),
            folder + "/project_backup-ja.json");
  const std::string backup = readFile(folder + "/project_backup-ja.json");
  EXPECT_EQ(backup, readFile(folder + "/project-ja.json"));
  // Makes the project differ from its backup, so the next call would show if it copied again.
  editor->description = "changed again";
  ASSERT_TRUE(editor->saveProject());
  ASSERT_TRUE(manager->ensureProjectBackup(own));
  EXPECT_EQ(readFile(folder + "/project_backup-ja.json"), backup);
  EXPECT_FALSE(exists(folder + "/project_backup.json"));

  // Each language has its own backup: in English the copy is made from project.json, which still
  // holds the first text.
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
  ASSERT_TRUE(manager->ensureProjectBackup(own));
  EXPECT_EQ(readFile(folder + "/project_backup.json"), plain);
  // No project file was written for this id, so there is nothing to copy and the call returns
  // false.
  EXPECT_FALSE(manager->ensureProjectBackup(project(kOwnId + 5)));
}

TEST_F(ProjectFileTest, InstancesOfTheFileSetTheBackdropAndTheFrontOrder) {
  PEProjectRef* own = project(kOwnId);
  // Starts the counter low, so that a value of 5 or more after opening must come from the loaded
  // instances.
  editor->setTopZOrder(1);
  ASSERT_TRUE(
      openText(own, R"({"attributes":{},)"
                    R"("background":{"id":"10000009","instances":[{"x":0,"y":0,"z":0},{"x":5,"y":5,"z":0}]},)"
                    R"("characters":[{"attributes":{"id":"10000003"},"instances":[{"x":1,"y":2,"z":5}]},)"
                    R"({"attributes":{"id":"10000004"},"instances":[{"x":1,"y":2,"z":2100000000}]},)"
                    R"({"attributes":{"name":"no id"}},7]})"));
  ASSERT_NE(editor->background, nullptr);
  EXPECT_TRUE(editor->background->isBackdrop());
  // The file lists two instances for the backdrop, but a backdrop keeps one.
  EXPECT_EQ(editor->background->getInstances().size(), 1u);
  // The id stands on the background itself and not in its attributes, and it becomes the
  // backdrop's single pose.
  ASSERT_EQ(editor->background->getPoseImages().size(), 1u);
  EXPECT_EQ(editor->background->getPoseImages()[0]->getId(), 10000009);
  // The backdrop and the two characters with an id. The one without an id and the bare 7 are
  // skipped without failing the whole project.
  ASSERT_EQ(editor->getCharacters().size(), 3u);
  // The z of 5 lifts the counter, while the z of 2100000000 is left out, so that the counter keeps
  // room to count on.
  EXPECT_LT(editor->getTopZOrder(), 2000000000);
  EXPECT_GE(editor->getTopZOrder(), 5);
}

TEST_F(ProjectFileTest, TheTopZOrderEndsAboveTheLoadedInstancesSoARaisedOneLandsOverThemAll) {
  struct Case {
    const char* name;
    std::vector<const char*> zs;  // the "z" of each instance of one character
    int32_t top;                  // the counter after loading; 0: only checked against the instances
    bool followed;                // the counter ends above every loaded z
  };
  // A loaded instance enters with the file's z and takes no counter step; the
  // loaded z lifts the counter to z + 1 unless it lies near the top of the range.
  const Case cases[] = {{"z 5 lifts the counter from 1 to 6", {"5"}, 6, true},
                        {"z 2,100,000,000 leaves the counter at 1", {"2100000000"}, 1, false},
                        {"z 2,000,000,000 is still followed", {"2000000000"}, 2000000001, true},
                        {"equal z orders", {"5", "5"}, 0, true},
                        {"mixed z orders", {"3", "7", "5"}, 0, true},
                        {"a z of 0 reads as 1", {"0", "4"}, 0, true}};
  PEProjectRef* own = project(kOwnId);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string instances;
    for (const char* z : c.zs) {
      instances += std::string(instances.empty() ? "" : ",") + R"({"x":1,"y":2,"z":)" + z + "}";
    }
    // The text now has the characters key twice, once from projectWith and once from the rest. The
    // count checked next, the backdrop and one character, shows that the later list is the one
    // read.
    ASSERT_TRUE(openText(own, projectWith("{}", R"(,"characters":[{"attributes":{"id":"10000003"},"instances":[)" +
                                                   instances + "]}]")));
    ASSERT_EQ(editor->getCharacters().size(), 2u);
    const std::set<PEInstance*>& loaded = editor->getCharacters()[1]->getInstances();
    ASSERT_EQ(loaded.size(), c.zs.size());
    if (c.top != 0) {
      EXPECT_EQ(editor->getTopZOrder(), c.top);
    }
    // Here the counter stays at 1, far below the loaded z, so the checks that follow do not apply.
    if (!c.followed) continue;
    // The set is ordered by address and not by z, so its first element is just a starting point
    // for the search.
    PEInstance* lowest = *loaded.begin();
    for (PEInstance* instance : loaded) {
      // With a counter left below the loaded instances, at 1 under a z of 5 for example, a raised
      // instance would get 2 and land beneath them.
      EXPECT_GT(editor->getTopZOrder(), instance->getZ());
      if (instance->getZ() < lowest->getZ()) lowest = instance;
    }
    // Brought to the front by hand (the stage gives it the next counter step),
    // it lies above every loaded instance.
    lowest->setZ(editor->setTopZOrder(editor->getTopZOrder() + 1));
    for (PEInstance* instance : loaded) {
      if (instance != lowest) {
        EXPECT_GT(lowest->getZ(), instance->getZ());
      }
    }
  }
}

TEST_F(ProjectFileTest, AfterReadingTheWatermarkShowsAndTheResetOptionTakesTheSnapshot) {
  PEProjectRef* own = project(kOwnId);
  const std::string characters = R"(,"characters":[{"attributes":{"id":"10000003"},)"
                                 R"("instances":[{"x":1,"y":2,"z":1},{"x":3,"y":4,"z":2}]}]})";
  const std::string plain = R"({"attributes":{},)" + kBackdrop + characters;
  ASSERT_TRUE(openText(own, plain));
  EXPECT_EQ(stage->getChildByName("watermark"), nullptr);
  EXPECT_TRUE(editor->instanceSnapshots.empty());

  ASSERT_TRUE(openText(
      own, R"({"attributes":{"watermark":"Class 3","resetInstancesOnStop":"1"},)" + kBackdrop + characters));
  // The cast also gives null for a child of another type, and the assertion stops the test before
  // the label is used.
  auto* label = dynamic_cast<engine::Label*>(stage->getChildByName("watermark"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "Class 3");
  EXPECT_EQ(label->getLocalZOrder(), 5);
  // The backdrop's instance and the character's two.
  ASSERT_EQ(editor->instanceSnapshots.size(), 3u);
  // The snapshots are instances of their own, kept off the stage, so changes on the stage during a
  // run do not reach them.
  for (const auto& snapshot : editor->instanceSnapshots) EXPECT_FALSE(stage->hasInstance(snapshot.get()));
}

TEST_F(ProjectFileTest, LinksToOwnProjectsCarryTheSharedWorkIdWhenWritten) {
  PEProjectRef* own = project(kOwnId);
  PEProjectRef* linked = project(20000077);
  linked->sharedProjectId = 31000001;
  const std::string program =
      R"({"attributes":{"type":"program","x":0,"y":0},"program":[{"call":"~onStart",)"
      R"("callArgs":[]},{"call":"@setVariable","callArgs":["$p","@project:20000077"]}]})";
  // Defines the two blocks that the program calls. It is written to the project's include folder
  // before the project is opened, as opening loads it.
  const std::string include =
      R"([{"attributes":{"blockType":"defineListener","definitionId":"~onStart"},"input":[]},)"
      R"({"attributes":{"blockType":"defineAction","definitionId":"@setVariable"},)"
      R"("input":[{"type":"inValue","value":"v","picker":"variable"},)"
      R"({"type":"inValue","value":"x","default":"0"}]}])";
  writeFile(folderOf(own) + "/include/blocks.json", include);
  ASSERT_TRUE(openText(own, R"({"attributes":{},)" + kBackdrop +
                                R"(,"characters":[{"attributes":{"id":"10000003"},"programs":[)" + program +
                                "]}]}"));
  // The editor does not know the linked project yet, so the link is written with its id alone.
  EXPECT_NE(editor->serializeProject().find(R"("@project:20000077")"), std::string::npos);
  // Once the project is listed under its id, the same link gets the shared work's id appended:
  // 20000077 becomes 20000077:31000001. The program itself is not edited in between.
  editor->getProjects()[linked->id] = linked;
  EXPECT_NE(editor->serializeProject().find(R"("@project:20000077:31000001")"), std::string::npos);
  // Takes the entry added by hand out again before the test ends.
  editor->getProjects().clear();
}

// Five reports are made in all, three for sounds and two for poses. Each ends in a log line,
// either of a save or of an unchanged project, so the two counts together must reach 5.
TEST_F(ProjectFileTest, AnEditedSoundOrPoseStampsTheTimesAndEndsTheKeptReviewUnlessQuiet) {
  PEProjectRef* own = project(kOwnId);
  ASSERT_TRUE(openText(own, projectWith("{}", "")));
  // The project lists no characters, so the first entry is the backdrop.
  PECharacter* character = editor->getCharacters().empty() ? nullptr : editor->getCharacters()[0];
  editor->setCurrentCharacter(character);
  PESound* renamed = PESound::create("sounds/1", 1, "one", true);
  PESound* recorded = PESound::create("sounds/2", 2, "two", true);
  // A rename takes no new recording: nothing is stamped and the review stays.
  editor->onSoundUpdated(character, renamed, true);
  EXPECT_EQ(renamed->updatedAt, 0);
  EXPECT_TRUE(editor->keepReviewStatus);
  // The sound list changed (a deletion): nothing to stamp either.
  editor->onSoundUpdated(character, nullptr, false);
  EXPECT_TRUE(editor->keepReviewStatus);
  // The one sound report that stamps: it names a sound and is not quiet.
  editor->onSoundUpdated(character, recorded, false);
  EXPECT_GT(recorded->updatedAt, 0);
  EXPECT_FALSE(editor->keepReviewStatus);
  if (character) {
    // The sound and its character get the same time, not two readings of the clock.
    EXPECT_EQ(character->updatedAt, recorded->updatedAt);
  }

  // The recording above ended the kept review. It is set again so that the quiet pose report has
  // something to leave alone.
  editor->keepReviewStatus = true;
  PEPoseImage* pose = PEPoseImage::create(editor->charactersFolder, 10000009, "p", true);
  editor->onCharacterUpdated(editor->background.get(), pose, true);
  EXPECT_EQ(pose->updatedAt, 0);
  EXPECT_TRUE(editor->keepReviewStatus);
  editor->onCharacterUpdated(editor->background.get(), pose, false);
  EXPECT_GT(pose->updatedAt, 0);
  EXPECT_FALSE(editor->keepReviewStatus);
  // Each report saves the project.
  EXPECT_GE(log.count("saveProject=") + log.count("project.json is not changed"), 5u);
}

}  // namespace
}  // namespace editortest
