/*
 * Bridges a running program to the editor's camera, image, barcode and product functions. Apart
 * from one that does nothing, each built-in first looks up the editor and returns at once when
 * there is none; otherwise it opens a request, which puts the processor in the waiting state, and
 * hands the editor a callback that shares ownership of that request. The functions return null, so
 * an answer reaches the program later, through a named variable and the calling frame. When the
 * editor declines the call, the built-in itself must end the wait.
 */
#include "interpreter/builtins/PECameraBuiltins.h"

#include <cmath>
#include <limits>
#include <string>

#include "editor/PEProgramEditor.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "interpreter/builtins/PEDeviceRequest.h"
#include "script/PEValue.h"
#include "translation/Tr.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;
using Result = PEProgramHelper::Result;

// A size argument truncated toward zero; what is no number is 0.
int sizeArgument(const Args& args, size_t n) {
  // Fractions are dropped before the range is checked: 99.9 gives 99 and -2.7 gives -2.
  const double x = std::trunc(A::read(args, n)->getNumber());
  // Positive infinity becomes the largest int, while negative infinity and NaN become 0, because
  // the comparison x > 0 is false for both.
  if (!std::isfinite(x)) return x > 0 ? std::numeric_limits<int>::max() : 0;
  // The clamp has to come before the cast, since converting a double outside the range of int is
  // undefined: 1e12 becomes 2147483647.
  return static_cast<int>(std::fmax(std::fmin(x, std::numeric_limits<int>::max()), std::numeric_limits<int>::min()));
}

// The result code is ignored, so the script goes on after a failed capture just as after a good
// one, without a dialog.
PEValue* captureImage(PEProcessor* processor, Name, Args&, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  // The wait starts before the editor is asked. Begun afterwards, it could set the waiting flag
  // again after an answer that came during the call, and the script would stay stuck.
  auto request = PEDeviceRequest::begin(processor, frame);
  if (!editor->captureImage([request](Result) { request->resume(); })) request->refused(nullptr, false);
  return nullptr;
}

// Needs no answer from the editor, but still waits until the drawing has been done on the engine
// thread, so the next block finds the text written.
PEValue* writeImage(PEProcessor* processor, Name, Args& args, Frame* frame) {
  if (PEDeviceRequest::bridge() == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  // The text is copied out here because the queued function can run after this call has returned,
  // when the argument list may no longer exist.
  std::string text = A::read(args, 1)->getText();
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([request, text] {
    // The editor may have closed in between.
    if (PEProgramEditor* editor = PEDeviceRequest::bridge()) editor->writeImage(text);
    // Runs whether or not an editor was found, otherwise closing it would leave the script
    // waiting.
    request->resume();
  });
  return nullptr;
}

// Unlike a capture, a failed save is reported: the script stays waiting behind the error dialog
// and goes on once that is closed.
PEValue* saveImage(PEProcessor* processor, Name, Args& args, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  const bool taken = editor->saveImage(A::read(args, 1)->getText(), [request](Result result) {
    if (result == PEProgramHelper::OK) {
      request->resume();
    } else {
      request->showError(result);
    }
  });
  // A declined save has no result variable and no error flag, so this only ends the wait.
  if (!taken) request->refused(nullptr, false);
  return nullptr;
}

PEValue* loadImage(PEProcessor*, Name, Args&, Frame*) { return nullptr; }

// On success the code becomes both the variable "barcode" and the value of the call. A failed scan
// shows its error and leaves the variable as it was, whereas a declined one empties it.
PEValue* scanBarcode(PEProcessor* processor, Name, Args&, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  const bool taken = editor->scanBarcode([request](Result result, const std::string& code) {
    if (result == PEProgramHelper::OK) {
      request->resume();
      request->deliverText("barcode", code);
    } else {
      request->showError(result);
    }
  });
  if (!taken) request->refused("barcode", false);
  return nullptr;
}

// The extra values of a product, in order, as one compact JSON array.
std::string productDescription(const Args& args) {
  // Arguments 1 to 3 are passed to the editor separately, so the extras start at 4: a call with
  // five arguments gives an array of two, one with three or fewer gives []. A null slot still adds
  // an element, which keeps the later ones in position.
  picojson::array extras;
  for (size_t n = 4; n <= args.size(); ++n) extras.push_back(A::read(args, n)->getJson());
  return picojson::value(extras).serialize();
}

// Reports through "serverError" alone: no variable is named, so a successful answer sets the flag
// to 0 and resumes without giving the call a value.
PEValue* registerProduct(PEProcessor* processor, Name, Args& args, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  const bool taken = editor->registerProductByBarcode(
      A::read(args, 1)->getText(), A::read(args, 2)->getText(), A::read(args, 3)->getNumber(),
      productDescription(args), [request](Result result) { request->answerOnline(result, nullptr, "", false); });
  if (!taken) request->refused(nullptr, true);
  return nullptr;
}

// The answer is read as JSON into "product". After an online failure the variable keeps its
// earlier content, so a program has to look at "serverError" to tell an old product from a new
// one.
PEValue* findProduct(PEProcessor* processor, Name, Args& args, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  const bool taken =
      editor->findProductByBarcode(A::read(args, 1)->getText(), [request](Result result, const std::string& json) {
        request->answerOnline(result, "product", json, true);
      });
  if (!taken) request->refused("product", true);
  return nullptr;
}

// Photos and movies report nothing: a cancelled or failed capture leaves the
// empty text.
PEProgramHelper::TextCallback deliverPath(const std::shared_ptr<PEDeviceRequest>& request, const char* variable) {
  // The lambda keeps its own share of the request, which holds the processor until the editor
  // drops the callback. The variable name is kept as a bare pointer, so callers must pass a string
  // literal or something that lives as long.
  return [request, variable](Result, const std::string& path) {
    request->resume();
    request->deliverText(variable, path);
  };
}

// "cameraEnabled" 2 keeps the camera and the image files closed to programs.
bool cameraRefused(PEProgramEditor* editor, const std::shared_ptr<PEDeviceRequest>& request) {
  // Only the exact value 2 refuses. On true the error dialog has taken over resuming the script,
  // so the caller must return without calling refused() as well.
  if (editor->cameraEnabled != 2) return false;
  request->showErrorMessage(tr("Permission denied"));
  return true;
}

// Arguments 1 and 2 are the size handed to the editor, 0 for a missing one. The permission check
// comes after the request is opened because its dialog needs one.
PEValue* capturePhoto(PEProcessor* processor, Name, Args& args, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  if (cameraRefused(editor, request)) return nullptr;
  if (!editor->capturePhoto(deliverPath(request, "capturedPhoto"), sizeArgument(args, 1), sizeArgument(args, 2))) {
    request->refused("capturedPhoto", false);
  }
  return nullptr;
}

PEValue* pickImage(PEProcessor* processor, Name, Args& args, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  if (cameraRefused(editor, request)) return nullptr;
  if (!editor->pickImage(deliverPath(request, "pickedImage"), sizeArgument(args, 1), sizeArgument(args, 2))) {
    request->refused("pickedImage", false);
  }
  return nullptr;
}

// The size is fixed here and the program's arguments are not read.
PEValue* captureMovie(PEProcessor* processor, Name, Args&, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  if (!editor->captureMovie(deliverPath(request, "capturedMovie"), 320, 320)) request->refused("capturedMovie", false);
  return nullptr;
}

PEValue* pickMovie(PEProcessor* processor, Name, Args&, Frame* frame) {
  PEProgramEditor* editor = PEDeviceRequest::bridge();
  if (editor == nullptr) return nullptr;
  auto request = PEDeviceRequest::begin(processor, frame);
  if (!editor->pickMovie(deliverPath(request, "pickedMovie"))) request->refused("pickedMovie", false);
  return nullptr;
}

}  // namespace

void PECameraBuiltins::registerAll(PEBuiltinTable& table) {
  table["@captureImage"] = captureImage;
  table["@writeImage"] = writeImage;
  table["@saveImage"] = saveImage;
  table["@loadImage"] = loadImage;
  table["@scanBarcode"] = scanBarcode;
  table["@registerProductByBarcode"] = registerProduct;
  table["@findProductByBarcode"] = findProduct;
  table["@capturePhoto"] = capturePhoto;
  table["@pickImage"] = pickImage;
  table["@captureMovie"] = captureMovie;
  table["@pickMovie"] = pickMovie;
}
