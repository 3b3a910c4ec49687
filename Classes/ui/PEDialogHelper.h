// The mix-in through which screens and layers open the application's message
// dialogs on their root layer. It has three independent slots, each holding at
// most one dialog: the normal dialog (also the text-entry form), the error
// dialog (so an error can show over a normal one) and the loading dialog. A
// request for a busy slot is refused.
//
// A dialog's callback receives the 0-based index of the tapped button. Tapping
// does not close the dialog: the callback ends it with endDialog (or
// endErrorDialog), and until then every tap calls it again.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/PEBaseLayerDelegate.h"

class PEDialogBox;
class PEInputBox;
class PEScrollingLayer;

class PEDialogHelper : public PEBaseLayerDelegate {
 public:
  using Callback = std::function<void(int)>;
  // The tag of the scrolling layer holding a message too long for the box.
  static constexpr int kMessageScrollingLayerTag = 1000;

  // However a box goes (ended here, dismissed by anyone, or freed with its
  // layer), its slot forgets it.
  PEDialogHelper();
  PEDialogHelper(const PEDialogHelper&) = delete;
  PEDialogHelper& operator=(const PEDialogHelper&) = delete;
  ~PEDialogHelper() override;

  bool beginDialog(float width, const std::string& title, float titleFontSize, const std::string& message,
                   float messageFontSize, float extraHeight, const Callback& callback,
                   const std::vector<std::string>& labels);
  bool beginDialog(const std::string& title, const std::string& message, const Callback& callback,
                   const std::vector<std::string>& labels);
  bool beginErrorDialog(const std::string& title, const std::string& message, const Callback& callback,
                        const std::vector<std::string>& labels);
  // "Could not save:" and why, for the error number of a write that failed,
  // in the error slot with "OK"; OK closes it and then runs `then`.
  bool beginSaveFailureDialog(int error, const std::function<void()>& then = {});
  // A text entry with one "OK" button: the callback gets the text once and the
  // dialog closes; the close button and Escape close it without a call.
  bool editTextFieldDialog(const std::string& title, const std::string& message, const std::string& text,
                           const std::string& placeholder, const std::function<void(const std::string&)>& callback,
                           int maxLength);
  bool beginLoadingDialog(const std::string& text);
  void endDialog();
  void endLoadingDialog();
  void endErrorDialog();

  // A handle that expires when this helper is destroyed, for work that ends
  // later (a worker's hand-off) and must not reach a host that has gone. The
  // helper lives and dies on the main thread, so check it there.
  std::weak_ptr<PEDialogHelper> getWeakHandle() const { return self_; }

  PEDialogBox* dialogBox = nullptr;
  PEDialogBox* loadingDialogBox = nullptr;
  PEDialogBox* errorDialogBox = nullptr;
  Callback dialogCallback;
  Callback errorDialogCallback;
  PEInputBox* inputBox = nullptr;
  std::function<void(const std::string&)> textFieldCallback;
  // The layer holding the message of the last normal or error dialog whose
  // message did not fit, else null.
  PEScrollingLayer* messageScrollingLayer = nullptr;

 private:
  bool beginInSlot(PEDialogBox*& slot, Callback& slotCallback, float width, const std::string& title,
                   float titleFontSize, const std::string& message, float messageFontSize, float extraHeight,
                   const Callback& callback, const std::vector<std::string>& labels);

  // Owns nothing: it only tells weak handles whether the helper still lives.
  std::shared_ptr<PEDialogHelper> self_{this, [](PEDialogHelper*) {}};
};
