/*
 * Connects scripts with the editor's work on movies, attachments, saved files and board builds,
 * much of which ends after the built-in has returned. Such a built-in reads its arguments, gets
 * the editor from PEDeviceRequest::bridge and gives up if there is none. It then begins a request
 * for its processor and frame and hands the editor a callback that shares it. The callback settles
 * the request; where the editor's method returns false, the built-in settles it with refused
 * instead. Values for the program travel through the request under names such as "uploadedUrl",
 * because the call itself returns null.
 */
#include "interpreter/builtins/PEFileBuiltins.h"

#include <string>
#include <vector>

#include "editor/PEProgramEditor.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "interpreter/builtins/PEDeviceRequest.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "script/PEValue.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "utils/PELog.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;
using Result = PEProgramHelper::Result;

// The movies of the argument: a text, or the texts of a JSON array.
std::vector<std::string> movieList(const PEValue* argument) {
  std::vector<std::string> paths;
  // The kind of the argument is judged on the value it resolves to, so a reference to a list works
  // like the list itself.
  const PEValue* value = argument->resolve();
  const picojson::value& json = value->getJson();
  if (json.is<picojson::array>()) {
    for (const picojson::value& element : json.get<picojson::array>()) {
      // Elements that are not texts are passed over: ["a.mp4", 3, "b.mp4"] gives two paths.
      if (element.is<std::string>()) paths.push_back(element.get<std::string>());
    }
  } else if (!value->isNumber() && !json.is<picojson::object>()) {
    // A number or a JSON object leaves the list empty; whatever else is not an array counts as a
    // single path.
    paths.push_back(value->getText());
  }
  return paths;
}

PEValue* playMovie(PEProcessor* processor, Name, Args& args, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  // A shared work comes from a stranger: it plays only files it may name.
  std::vector<std::string> paths;
  // The list is a temporary that lives until the loop ends, so its strings may be moved out.
  // Skipped paths leave the rest in order, and the list is handed on even if nothing remains.
  for (std::string& path : movieList(A::read(args, 1))) {
    if (path.empty() || editor->isProgramFileAllowed(path, true)) {
      paths.push_back(std::move(path));
    } else {
      PELog("@playMovie: skipped %s", path.c_str());
    }
  }
  // The callback shares ownership of the request, which therefore outlives this call for as long
  // as the editor keeps the callback.
  auto request = PEDeviceRequest::begin(processor, frame);
  if (!editor->playMovies(paths, [request](Result) { request->resume(); })) request->refused(nullptr, false);
  return nullptr;
}

PEValue* downloadAndPlayMovie(PEProcessor*, Name, Args&, Frame*) { return nullptr; }

PEValue* uploadFile(PEProcessor* processor, Name, Args& args, Frame* frame) {
  const std::string path = A::read(args, 1)->getText();
  const std::string name = A::read(args, 2)->getText();
  PELog("@uploadFile(%s,%s)", path.c_str(), name.c_str());
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  // The bridge refuses files the program may not name.
  const bool taken = editor->upload(path, name, [request](Result result, const std::string& url) {
    request->answerOnline(result, "uploadedUrl", url, false);
  });
  if (!taken) request->refused("uploadedUrl", true);
  return nullptr;
}

// Works in two stages under one request: the editor first finds the address for the nickname and
// name, then fetches the file from it. Each way of failing to reach the fetch, whether the search
// is not taken, finds nothing, meets no editor or cannot start the fetch, ends in refused, so the
// script is not left without an answer.
PEValue* downloadFile(PEProcessor* processor, Name, Args& args, Frame* frame) {
  const std::string nickname = A::read(args, 1)->getText();
  const std::string name = A::read(args, 2)->getText();
  PELog("@downloadFile(%s,%s)", nickname.c_str(), name.c_str());
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  const bool taken = editor->download(nickname, name, [request](Result found, const std::string& url) {
    // The editor is asked for again instead of captured, since it may be gone by the time the
    // answer arrives.
    PEProgramEditor* current = PEDeviceRequest::bridge();
    if (found != PEProgramHelper::OK || current == nullptr) {
      request->refused("downloadedFile", true);
      return;
    }
    const bool fetching = current->downloadUrl(url, [request](Result result, const std::string& path) {
      request->resume();
      // The error flag is set on success too, which clears an earlier failure. After a failed
      // fetch only the flag changes and no path is delivered.
      request->setServerError(result != PEProgramHelper::OK);
      if (result == PEProgramHelper::OK) request->deliverText("downloadedFile", path);
    });
    if (!fetching) request->refused("downloadedFile", true);
  });
  if (!taken) request->refused("downloadedFile", true);
  return nullptr;
}

PEValue* saveData(PEProcessor* processor, Name, Args& args, Frame* frame) {
  const std::string path = A::read(args, 1)->getText();
  const std::string key = A::read(args, 2)->getText();
  PELog("@saveData(%s,%s)", path.c_str(), key.c_str());
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  // Only success resumes the request here; after a failure showError takes charge of it.
  editor->saveData(path, key, [request](Result result) {
    if (result == PEProgramHelper::OK) {
      request->resume();
    } else {
      request->showError(result);
    }
  });
  return nullptr;
}

PEValue* savedData(PEProcessor*, Name, Args& args, Frame*) {
  const std::string key = A::read(args, 1)->getText();
  PELog("@savedData(%s)", key.c_str());
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  const std::vector<std::string> paths = editor->getSavedData(key);
  // Several paths may be stored under a key; the program gets the first, or a null result when
  // there are none.
  return paths.empty() ? nullptr : A::text(paths.front());
}

PEValue* removeData(PEProcessor*, Name, Args& args, Frame*) {
  const std::string key = A::read(args, 1)->getText();
  PELog("@removeData(%s)", key.c_str());
  if (PEProgramEditor* editor = PEDeviceRequest::bridge()) editor->removeSavedData(key);
  return nullptr;
}

// A failed compile: the server's message, and for a teacher the code too, in
// a wider error dialog; the script goes on after "OK".
void showBuildFailure(const std::shared_ptr<PEDeviceRequest>& request, const picojson::object& reply) {
  // The caller must have checked that "stderr" exists and is a text, because at() throws on a
  // missing key.
  std::string message = reply.at("stderr").get<std::string>();
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  auto code = reply.find("code");
  // With no user, or one of role 0, the message stands alone; for others the code follows after a
  // blank line if the reply holds it as a text.
  if (user && user->getRole() != 0 && code != reply.end() && code->second.is<std::string>()) {
    message += "\n\n" + code->second.get<std::string>();
  }
  request->showErrorMessage(message, 600);
}

PEValue* runMiniBoard(PEProcessor* processor, Name, Args&, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  // Saved first because the build is given the path of the project file, not the state in memory.
  editor->saveProject();
  // The loading dialog opened here has to be closed on both ways out: in the callback, or below
  // when the build is not taken.
  if (editor->dialogHelper) editor->dialogHelper->beginLoadingDialog(tr("Loading"));
  auto request = PEDeviceRequest::begin(processor, frame);
  const bool taken = editor->buildMiniBoard(editor->projectJsonPath, [request](Result result,
                                                                               const picojson::value& reply) {
    PEProgramEditor* current = PEDeviceRequest::bridge();
    if (current && current->dialogHelper) current->dialogHelper->endLoadingDialog();
    if (result != PEProgramHelper::OK) {
      request->setServerError(true);
      request->showError(result);
      return;
    }
    request->setServerError(false);
    request->resume();
    // The script has been resumed by now, so a request that is no longer live, or a reply that is
    // not an object, can simply be dropped.
    if (!request->isLive() || !reply.is<picojson::object>()) return;
    const picojson::object& object = reply.get<picojson::object>();
    auto hex = object.find("hex_path");
    auto failure = object.find("stderr");
    // A text in "hex_path" wins over "stderr" if the reply has both; with neither, nothing more
    // happens.
    if (hex != object.end() && hex->second.is<std::string>()) {
      platform::runMiniBoard(hex->second.get<std::string>());
    } else if (failure != object.end() && failure->second.is<std::string>()) {
      showBuildFailure(request, object);
    }
  });
  // A build that was not taken is settled here, so the dialog is closed before the request is
  // refused.
  if (!taken) {
    if (editor->dialogHelper) editor->dialogHelper->endLoadingDialog();
    request->refused(nullptr, true);
  }
  return nullptr;
}

}  // namespace

// Assignment replaces a function already in the table under the same name.
void PEFileBuiltins::registerAll(PEBuiltinTable& table) {
  table["@playMovie"] = playMovie;
  table["@downloadAndPlayMovie"] = downloadAndPlayMovie;
  table["@uploadFile"] = uploadFile;
  table["@downloadFile"] = downloadFile;
  table["@saveData"] = saveData;
  table["@savedData"] = savedData;
  table["@removeData"] = removeData;
  table["@runMiniBoard"] = runMiniBoard;
}
