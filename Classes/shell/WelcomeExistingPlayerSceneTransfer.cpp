// Carrying a user away: the transfer menu, the passcode dialogs with their
// QR scan button, and the upload of the user's archive (straight to the API,
// or a light archive there and the full one to the storage form it names).
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "online/PEHttpAddress.h"
#include "online/PEHttpClient.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "online/PEUser.h"
#include "platform/Capture.h"
#include "platform/Platform.h"
#include "settings/ScanBarcodeButton.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/PEUserArchive.h"
#include "shell/PEUserBackupReply.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"

namespace {

const engine::Color3B kDark(30, 40, 34);
constexpr float kMenuWidth = 400;
constexpr int kPasscodeMaxLength = 20;

void postToMainThread(std::function<void()> work) {
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(work));
}

}  // namespace

void WelcomeExistingPlayerScene::onButtonLongTappedUser(const std::string& nickname) {
  if (!PEHttpClient::isNetworkAvailable()) {
    showDoneDialog(tr("Error"), tr("No network"), false);
    return;
  }
  const std::vector<DialogMenuItem> rows = {nickname.empty() ? DialogMenuItem{tr("Download"), kDark, kDownloadTag, 0}
                                                             : DialogMenuItem{tr("Upload"), kDark, kUploadTag, 0}};
  PEDialogBox::createPopupMenu(
      getRootLayer(), this, rows,
      [this, nickname](engine::Ref*) {
        PEDialogBox::dismissLatest(0);
        if (nickname.empty()) {
          showAskReceiveTokenDialog();
        } else {
          showAskSendTokenDialog(nickname);
        }
      },
      1, engine::Size(kMenuWidth, 0));
}

void WelcomeExistingPlayerScene::showAskSendTokenDialog(const std::string& nickname) {
  const bool opened = editTextFieldDialog(
      tr("Upload"), tr("Scan or input passcode to upload this user."), "", "",
      [this, nickname](const std::string& passcode) { exportUser(nickname, passcode); }, kPasscodeMaxLength);
  if (opened) enableScanBarcodeInDialog(inputBox);
}

void WelcomeExistingPlayerScene::showAskReceiveTokenDialog() {
  const bool opened = editTextFieldDialog(
      tr("Download"), tr("Scan or input passcode to download a user."), "", "",
      [this](const std::string& passcode) { requestDownloadUser(passcode); }, kPasscodeMaxLength);
  if (opened) enableScanBarcodeInDialog(inputBox);
}

void WelcomeExistingPlayerScene::enableScanBarcodeInDialog(PEInputBox* box) {
  PEButton* button = createScanBarcodeButton(box, kScanButtonTag);
  if (button == nullptr) return;
  button->onTap = [this](PEButton*) { startBarcodeScan(this, this, scanPending_); };
}

void WelcomeExistingPlayerScene::onBarcode(const std::string& code) {
  // An empty code is a closed or cancelled scanner: the field keeps its text.
  if (dialogBox != nullptr && inputBox != nullptr && !code.empty()) inputBox->setText(code);
  finishBarcodeScan(this, scanPending_);
}

void WelcomeExistingPlayerScene::exportUser(const std::string& nickname, const std::string& passcode) {
  if (nickname.empty() || !beginLoadingDialog(tr("Uploading"))) return;
  // The archive holds the settings as they are now.
  if (PEUser* user = AppDelegate::getInstance()->getUser(nickname)) user->save();
  const bool light = Settings::getInstance()->shouldUsePresignedPost(0);
  writeArchiveThen(nickname, light, [this, nickname, passcode](const std::string& archivePath) {
    if (archivePath.empty()) {
      showDoneDialog(tr("Upload"), tr("Upload: failed"), false);
      return;
    }
    requestUploadUser(nickname, passcode, archivePath);
  });
}

void WelcomeExistingPlayerScene::writeArchiveThen(const std::string& nickname, bool light,
                                                  const std::function<void(const std::string&)>& next) {
  const std::string folder = AppDelegate::getInstance()->getUserFolder(nickname);
  const std::string archivePath = PEUserArchive::newArchivePath();
  // The stores' files alone go into the archive, without their journals.
  if (PEUser* user = AppDelegate::getInstance()->getUser(nickname)) user->checkpointStores();
  retain();
  std::thread([this, folder, archivePath, light, next] {
    const bool written = PEUserArchive::write(archivePath, folder, light);
    platform::onBackgroundThreadEnd();
    postToMainThread([this, archivePath, written, next] {
      // A half-written archive is never sent: the passcode would carry a
      // user that is not whole.
      next(written ? archivePath : std::string());
      release();
    });
  }).detach();
}

bool WelcomeExistingPlayerScene::requestUploadUser(const std::string& nickname, const std::string& passcode,
                                                   const std::string& archivePath) {
  const Settings* settings = Settings::getInstance();
  // A new start with the API: the upload carries no token of an earlier sign-in.
  PEHttpClient::getInstance()->setServer(settings->appId, settings->apiBaseUrl);
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::POST, settings->apiBaseUrl + "/api/v1/users/backup");
  if (request == nullptr) {
    showDoneDialog(tr("Upload"), tr("Upload: failed"), false);
    return false;
  }
  request->addPart({PEHttpMultipart::FILE_PART, "file", archivePath});
  if (!passcode.empty()) request->addPart({PEHttpMultipart::DATA_PART, "token", passcode});
  if (settings->shouldUsePresignedPost(0)) request->addPart({PEHttpMultipart::DATA_PART, "presign", "1"});
  request->tag = kUploadRequestTag;
  // The user the reply belongs to, for the second step of a presigned upload.
  request->userString = nickname;
  send(request);
  return true;
}

bool WelcomeExistingPlayerScene::exportUserPresigned(const std::string& nickname,
                                                     const std::map<std::string, picojson::value>& presignedPost) {
  const auto url = presignedPost.find("url");
  const auto fields = presignedPost.find("fields");
  if (nickname.empty() || url == presignedPost.end() || fields == presignedPost.end() ||
      !url->second.is<std::string>() || !fields->second.is<picojson::object>()) {
    return false;
  }
  writeArchiveThen(nickname, false, [this, presignedPost](const std::string& archivePath) {
    if (archivePath.empty() || !uploadUserPresigned(archivePath, presignedPost)) {
      showDoneDialog(tr("Upload"), tr("Upload: failed"), false);
    }
  });
  return true;
}

bool WelcomeExistingPlayerScene::uploadUserPresigned(const std::string& archivePath,
                                                     const std::map<std::string, picojson::value>& presignedPost) {
  PEUserBackupReply::PresignedPost post;
  // The storage address comes from the reply: it is only followed when the
  // request layer would send to it, so no other scheme is ever opened.
  if (!PEUserBackupReply::readPresignedPost(presignedPost, post) || !isPermittedHttpAddress(post.url)) return false;
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::POST, post.url);
  if (request == nullptr) return false;
  for (const auto& [name, value] : post.fields) {
    // A name that would break the form's part header makes the form unusable.
    if (!request->addPart({PEHttpMultipart::DATA_PART, name, value})) return false;
  }
  if (!request->addPart({PEHttpMultipart::FILE_PART, "file", archivePath})) return false;
  request->tag = kPresignedUploadRequestTag;
  send(request);
  return true;
}

void WelcomeExistingPlayerScene::send(PEHttpRequest* request) {
  // The answer may come after the screen was left; it must still find it.
  retain();
  request->request(
      [this](PEHttpResponse* response) {
        if (response != nullptr) onHttpResponse(response);
        release();
      },
      Settings::getInstance()->connectTimeout);
}

void WelcomeExistingPlayerScene::onHttpResponse(PEHttpResponse* response) {
  if (response == nullptr || response->request == nullptr) return;
  if (response->request->method == PEHttpRequest::POST) {
    onUploadResponse(response);
  } else {
    onDownloadResponse(response);
  }
}

void WelcomeExistingPlayerScene::onUploadResponse(PEHttpResponse* response) {
  const picojson::value body = response->getJson();
  if (response->request->tag == kUploadRequestTag) {
    if (const picojson::object* post = PEUserBackupReply::findPresignedPost(body)) {
      if (!exportUserPresigned(response->request->userString, *post)) {
        showDoneDialog(tr("Upload"), tr("Upload: failed"), false);
      }
      return;
    }
  }
  const int status = response->status;
  std::string message;
  if (status >= 1 && status <= 299) {
    message = tr("Upload: done");
  } else {
    message = tr("Upload: failed");
    const std::string error = PEUserBackupReply::readError(body);
    if (!error.empty()) message += "\n" + error;
  }
  showDoneDialog(tr("Upload"), message, false);
}
