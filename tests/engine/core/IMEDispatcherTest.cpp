/*
 * Checks how one shared dispatcher routes keyboard input to text fields. Delegates are listed with
 * the dispatcher when constructed, but only the attached one receives text, deletions and control
 * keys, whereas keyboard notifications go to every listed delegate. Attaching and detaching are
 * negotiated through the can and did calls, which the test field answers as configured and records
 * in a log. Comparing that log shows both who was called and in which order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/IMEDelegate.h"
#include "engine/base/IMEDispatcher.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A text field that logs every call it receives and agrees to attach and
// detach as told.
class Field : public IMEDelegate {
 public:
  // The log is borrowed, so it must outlive the field. In these tests it belongs to the fixture,
  // while the fields are locals that go first.
  Field(std::string name, Log* log, bool canAttach = true, bool canDetach = true)
      : _name(std::move(name)), _log(log), _canAttach(canAttach), _canDetach(canDetach) {}

  bool canAttachWithIME() override {
    note("canAttach");
    return _canAttach;
  }
  void didAttachWithIME() override { note("didAttach"); }
  bool canDetachWithIME() override {
    note("canDetach");
    return _canDetach;
  }
  void didDetachWithIME() override { note("didDetach"); }
  // The text need not end at a terminator, so only len bytes may be read.
  void insertText(const char* text, size_t len) override {
    _text.append(text, len);
    note("insert " + std::string(text, len));
  }
  // Removes a single byte, which is enough here because the tests delete only an ASCII character.
  void deleteBackward() override {
    if (!_text.empty()) _text.pop_back();
    note("delete");
  }
  void controlKey(EventKeyboard::KeyCode keyCode) override {
    note("control " + std::to_string(static_cast<int>(keyCode)));
  }
  const std::string& getContentText() override { return _text; }
  void keyboardWillShow(IMEKeyboardNotificationInfo&) override { note("willShow"); }
  void keyboardDidHide(IMEKeyboardNotificationInfo&) override { note("didHide"); }

  void setCanDetach(bool canDetach) { _canDetach = canDetach; }

 private:
  void note(const std::string& what) { _log->push_back(_name + " " + what); }

  std::string _name;
  Log* _log;
  bool _canAttach;
  bool _canDetach;
  std::string _text;
};

// A delegate that keeps every default.
class Plain : public IMEDelegate {};

class IMEDispatcherTest : public ::testing::Test {
 protected:
  // Shared by all tests in the process. No clean-up is needed, since a field that goes out of
  // scope also leaves the dispatcher.
  IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
  Log log;
};

TEST_F(IMEDispatcherTest, AttachedDelegateReceivesTextDeletionsAndControlKeys) {
  Field field("a", &log);
  EXPECT_TRUE(field.attachWithIME());
  EXPECT_EQ(ime->getAttachedDelegate(), &field);
  // The length counts bytes, not characters: é takes two in UTF-8, so "hé" is 3.
  ime->dispatchInsertText("hé", 3);
  ime->dispatchInsertText("llo", 2);  // only the given bytes
  ime->dispatchDeleteBackward();
  ime->dispatchControlKey(EventKeyboard::KeyCode::KEY_HOME);
  EXPECT_EQ(log,
            (Log{"a canAttach", "a didAttach", "a insert hé", "a insert ll", "a delete", "a control 21"}));
  EXPECT_EQ(ime->getContentText(), "hél");
}

TEST_F(IMEDispatcherTest, NothingIsForwardedWithoutAnAttachedDelegateOrWithoutText) {
  Field field("a", &log);
  ime->dispatchInsertText("x", 1);
  ime->dispatchDeleteBackward();
  ime->dispatchControlKey(EventKeyboard::KeyCode::KEY_ESCAPE);
  // Comparing addresses shows that the same stored string is returned by reference even with
  // nobody attached.
  EXPECT_EQ(&ime->getContentText(), &ime->getContentText());
  EXPECT_EQ(ime->getContentText(), "");
  ASSERT_TRUE(field.attachWithIME());
  log.clear();
  ime->dispatchInsertText("x", 0);
  ime->dispatchInsertText(nullptr, 4);
  EXPECT_TRUE(log.empty());
}

TEST_F(IMEDispatcherTest, AttachingTheAttachedDelegateAgainCallsNothing) {
  Field field("a", &log);
  ASSERT_TRUE(field.attachWithIME());
  log.clear();
  EXPECT_TRUE(field.attachWithIME());
  EXPECT_TRUE(log.empty());
}

// Asking the old delegate first means that a refusal ends the switch before the new one hears of
// it. The did calls come only after both have agreed, so neither has to undo anything.
TEST_F(IMEDispatcherTest, SwitchingNeedsBothToAgreeAndAsksTheOldOneFirst) {
  Field first("a", &log, true, false);
  Field second("b", &log);
  ASSERT_TRUE(first.attachWithIME());
  log.clear();
  EXPECT_FALSE(second.attachWithIME());
  EXPECT_EQ(log, (Log{"a canDetach"}));  // b is not asked
  EXPECT_EQ(ime->getAttachedDelegate(), &first);

  first.setCanDetach(true);
  log.clear();
  EXPECT_TRUE(second.attachWithIME());
  EXPECT_EQ(log, (Log{"a canDetach", "b canAttach", "a didDetach", "b didAttach"}));
  EXPECT_EQ(ime->getAttachedDelegate(), &second);
}

// The old delegate has already agreed to detach, yet it gets no didDetach and stays attached,
// because the new one refuses.
TEST_F(IMEDispatcherTest, NewDelegateThatRefusesLeavesTheOldOneAttached) {
  Field first("a", &log);
  Field second("b", &log, false);
  ASSERT_TRUE(first.attachWithIME());
  log.clear();
  EXPECT_FALSE(second.attachWithIME());
  EXPECT_EQ(log, (Log{"a canDetach", "b canAttach"}));
  EXPECT_EQ(ime->getAttachedDelegate(), &first);
}

TEST_F(IMEDispatcherTest, DetachOnlyTheAttachedDelegateAndOnlyWhenItAgrees) {
  Field first("a", &log, true, false);
  Field second("b", &log);
  ASSERT_TRUE(first.attachWithIME());
  // Refused because second is not the attached delegate; its own consent would not matter.
  EXPECT_FALSE(second.detachWithIME());
  EXPECT_FALSE(first.detachWithIME());
  first.setCanDetach(true);
  log.clear();
  EXPECT_TRUE(first.detachWithIME());
  EXPECT_EQ(log, (Log{"a canDetach", "a didDetach"}));
  EXPECT_EQ(ime->getAttachedDelegate(), nullptr);
}

TEST_F(IMEDispatcherTest, DefaultDelegateCanNeverAttach) {
  Plain plain;
  EXPECT_FALSE(plain.attachWithIME());
  EXPECT_EQ(ime->getAttachedDelegate(), nullptr);
  EXPECT_EQ(plain.getContentText(), "");
}

// By the time the base class destructor runs, the Field part no longer exists, so its overrides
// could not be called. The dispatcher must still forget the pointer, or the next input would go to
// a dead object.
TEST_F(IMEDispatcherTest, DestroyingTheAttachedDelegateDetachesItSilently) {
  auto field = std::make_unique<Field>("a", &log);
  ASSERT_TRUE(field->attachWithIME());
  log.clear();
  field.reset();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ime->getAttachedDelegate(), nullptr);
  ime->dispatchInsertText("x", 1);  // reaches nobody
}

// A new field is already listed, hence the explicit removal first. Adding null or adding a field
// twice is tolerated.
TEST_F(IMEDispatcherTest, UnlistedOrNullDelegatesAreRefused) {
  Field field("a", &log);
  ime->removeDelegate(&field);
  EXPECT_FALSE(field.attachWithIME());
  EXPECT_FALSE(ime->attachDelegateWithIME(nullptr));
  EXPECT_FALSE(ime->detachDelegateWithIME(nullptr));
  ime->addDelegate(nullptr);
  ime->addDelegate(&field);
  ime->addDelegate(&field);  // listed once
  EXPECT_TRUE(field.attachWithIME());
}

// Only the first field is attached, yet all three are notified. The order is the reverse of
// construction and does not depend on attachment.
TEST_F(IMEDispatcherTest, KeyboardNotificationsReachEveryDelegateNewestFirst) {
  Field first("a", &log);
  Field second("b", &log);
  Field third("c", &log);
  ASSERT_TRUE(first.attachWithIME());
  log.clear();
  IMEKeyboardNotificationInfo info;
  ime->dispatchKeyboardWillShow(info);
  ime->dispatchKeyboardDidHide(info);
  ime->dispatchKeyboardDidShow(info);   // the fields keep the default: nothing
  ime->dispatchKeyboardWillHide(info);  // the same
  EXPECT_EQ(log, (Log{"c willShow", "b willShow", "a willShow", "c didHide", "b didHide", "a didHide"}));
}

}  // namespace
}  // namespace engine
