// The settings menu's flows that reach past the application: the support
// mail with the inquiry token the server issues, and the Google Classroom
// link, which ends with a new sign-in that tells the server of the link.
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "settings/SettingScene.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEDialogBox.h"

namespace {

// How long the browser gets to show the linking page before the question.
constexpr float kClassroomWait = 3.0f;

}  // namespace

void SettingScene::onMenuTappedSupport() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user == nullptr) return;
  // The loading dialog and the retain both come before the request, because the answer may arrive
  // within the call itself and has to find a dialog to end and a reference to release.
  beginLoadingDialog(tr("Loading"));
  // Held until the token answers; offline it answers at once.
  retain();
  user->fetchInquiryToken([this](const std::string& token) {
    endLoadingDialog();
    showInquiryDialog(token);
    release();
  });
}

// The token decides the dialog. With one, the user can copy it or start a mail that carries it;
// with an empty one, only the plain mail is offered, and the text warns of a slower answer.
void SettingScene::showInquiryDialog(const std::string& token) {
  const std::string& address = Settings::getInstance()->supportMail;
  bool opened = false;
  if (!token.empty()) {
    const std::string message = I18N::format(tr("Your inquiry token is %s1.\nPlease include the token and "
                                                "your inquiry in the email, and send it to "
                                                "%s2.\nIt may take some time to respond without the token.\n")
                                                 .c_str(),
                                             token.c_str(), address.c_str());
    opened = beginDialog(640, tr("Inquiry"), 26, message, 20, 0,
                         [this, token](int index) {
                           endDialog();
                           if (index == 0) platform::copyToClipboard(token);
                           if (index == 1) sendInquiryMail(token);
                         },
                         {tr("Copy Token"), tr("Launch Mailer")});
  } else {
    const std::string message = I18N::format(
        tr("Please include your inquiry in the email, and send it to %s1.\nIt may take some time to respond "
           "because the app is not connect to the server.\n")
            .c_str(),
        address.c_str());
    opened = beginDialog(600, tr("Inquiry"), 26, message, 20, 0,
                         [this](int) {
                           endDialog();
                           sendInquiryMail("");
                         },
                         {tr("Launch Mailer")});
  }
  // Only when this dialog did open may dialogBox be taken for it; otherwise it could be null or
  // belong to something else.
  if (opened) dialogBox->setCloseButton(30);
}

void SettingScene::sendInquiryMail(const std::string& token) {
  // Untranslated, the token "AB12" gives the subject "[inquiry:AB12]", and an empty token gives
  // "[inquiry:]".
  const std::string subject = I18N::format(tr("[inquiry:%s1]").c_str(), token.c_str());
  platform::sendMail({Settings::getInstance()->supportMail}, subject, token);
}

// The link is made in the browser and no result comes back here. The flow therefore waits a fixed
// time behind the loading dialog and then asks the user how it went.
void SettingScene::onMenuTappedGoogleClassroom() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user == nullptr) return;
  user->linkWithGoogleClassroom();
  beginLoadingDialog(tr("Loading"));
  // The actions run in order, so the loading dialog is gone before the question opens. The closing
  // nullptr ends the argument list and must stay last.
  runAction(engine::Sequence::create(engine::DelayTime::create(kClassroomWait),
                                     engine::CallFunc::create([this] {
                                       endLoadingDialog();
                                       onLinkedWithGoogleClassroom();
                                     }),
                                     nullptr));
}

void SettingScene::onLinkedWithGoogleClassroom() {
  beginDialog(400, tr("Link with Google Classroom"), 24,
              tr("Were you able to link with Google Classroom on browser?"), 20, 0,
              [this](int index) {
                endDialog();
                // Only "Yes", the first button, goes on to the new sign-in; "No" leaves the
                // settings as they were.
                if (index != 0) return;
                PEUser* user = AppDelegate::getInstance()->getCurrentUser();
                if (user == nullptr) return;
                beginLoadingDialog(tr("Loading"));
                // The empty text means that no new device id is handed over, and true marks the
                // sign-in as the one for the classroom link.
                signInAgain(user, "", true, [this](bool success, const std::string& error) {
                  endLoadingDialog();
                  if (success) {
                    // The home scene takes the place of the settings. This scene is still valid
                    // here because signInAgain releases it only after this callback returns.
                    engine::Director::getInstance()->replaceScene(HomeScene::createScene());
                    return;
                  }
                  // The server's own error text is preferred; the standard sentence stands in when
                  // it is empty.
                  beginErrorDialog(tr("Error"),
                                   error.empty() ? tr("Could not link with Google Classroom") : error,
                                   [this](int) { endErrorDialog(); }, {"OK"});
                });
              },
              {tr("Yes"), tr("No")});
}

void SettingScene::signInAgain(PEUser* user, const std::string& newDeviceId, bool classroom,
                               const std::function<void(bool, const std::string&)>& done) {
  // This one reference spans both requests and is given back only in the sign-in's callback, so a
  // new way out of this chain must release it too.
  retain();
  user->signOut(
      [this, user, classroom, done] {
        user->signIn(
            [this, done](bool success, const std::string&, const std::string& error) {
              // Must run before the release: done works on the scene, and the release may drop its
              // last reference.
              done(success, error);
              release();
            },
            classroom);
      },
      newDeviceId);
}
