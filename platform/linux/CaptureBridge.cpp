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
  // The answer may come after the asker went (its screen closed while the
  // window or the panel was up): it then reaches nobody, and the request
  // still ends, so the next one can start.
  const DelegateHandle<PECameraDelegate> asker(delegate);
  auto answer = [asker](const std::string& path, bool flag) {
    if (PECameraDelegate* live = asker.get()) live->onCameraImage(path, flag);
  };
  switch (type) {
    case PECaptureTypePhoto:
    case PECaptureTypeMovie:
    case PECaptureTypeScreen:
      setPendingCameraRequest(answer);
      CameraViewController::capture(type, width, height);
      return;
    case PECaptureTypeImageFile:
      setPendingCameraRequest(answer);
      showOpenPanel({"png", "jpg", "jpeg", "jfif", "webp"}, [answer](const std::string& path) {
        answer(path, false);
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
      [asker = DelegateHandle<PEBarcodeDelegate>(delegate)](const std::string& code) {
        if (PEBarcodeDelegate* live = asker.get()) live->onBarcode(code);
      });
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
