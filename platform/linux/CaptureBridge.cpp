// The bridge functions of the camera, barcode scanning and screen recording.
#include "platform/CameraViewController.h"
#include "platform/Capture.h"
#include "platform/NativeMessageQueue.h"
#include "platform/linux/OpenPanel.h"

namespace platform {
namespace {

// The functions waiting for the screen recording's start and stop; main thread only.
std::function<void(bool)> startSlot;
std::function<void(bool)> stopSlot;

void answerSlot(std::function<void(bool)>& slot, bool outcome) {
  if (!slot) return;
  auto answer = std::move(slot);
  slot = nullptr;
  answer(outcome);
}

}  // namespace

bool canCapture(int type) { return type >= PECaptureTypePhoto && type <= PECaptureTypeMicrophone; }

void startCapture(PECameraDelegate* delegate, int type, int width, int height) {
  if (delegate == nullptr) return;
  if (hasPendingCameraRequest()) {
    delegate->onCameraImage("", false);
    return;
  }
  auto answer = [delegate](const std::string& path, bool flag) { delegate->onCameraImage(path, flag); };
  switch (type) {
    case PECaptureTypePhoto:
    case PECaptureTypeMovie:
    case PECaptureTypeScreen:
      setPendingCameraRequest(answer);
      CameraViewController::capture(type, width, height);
      return;
    case PECaptureTypeImageFile:
      setPendingCameraRequest(answer);
      showOpenPanel({"png", "jpg", "jpeg", "jfif", "webp"}, [delegate](const std::string& path) {
        delegate->onCameraImage(path, false);
        setPendingCameraRequest(nullptr);
      });
      return;
    default:
      delegate->onCameraImage("", false);
  }
}

void scanBarcode(PEBarcodeDelegate* delegate) {
  if (delegate == nullptr) return;
  CameraViewController::sharedInstance().scanBarcode(
      [delegate](const std::string& code) { delegate->onBarcode(code); });
}

void startScreenRecording(std::function<void(bool)> answer) {
  startSlot = std::move(answer);
  CameraViewController::sharedInstance().startScreenRecord(
      [](bool started) { answerSlot(startSlot, started); });
}

void stopScreenRecording(std::function<void(bool)> answer) {
  if (stopSlot) {
    // An earlier stop is still finishing; it keeps its slot.
    if (answer) answer(false);
    return;
  }
  stopSlot = std::move(answer);
  CameraViewController::sharedInstance().stopScreenRecord([](bool saved) { answerSlot(stopSlot, saved); });
}

}  // namespace platform
