// One request of a built-in to the program editor's device and media bridge,
// seen from the calling processor: the processor waits from the call until
// the answer, held so that a Stop meanwhile cannot free it; an answer that
// finds the processor ended only lets go of it. A request the bridge refuses
// (one of its kind still pending, nothing to save) never gets an answer, so
// the caller goes on at once with an empty result instead.
#pragma once

#include <memory>
#include <string>

class PEProcessor;
class PEProcessorStackState;
class PEProgramEditor;

class PEDeviceRequest {
 public:
  // Marks the processor waiting and holds it for as long as the request lives.
  static std::shared_ptr<PEDeviceRequest> begin(PEProcessor* processor, PEProcessorStackState* frame);
  ~PEDeviceRequest();
  PEDeviceRequest(const PEDeviceRequest&) = delete;
  PEDeviceRequest& operator=(const PEDeviceRequest&) = delete;

  // The editor that exists, or null.
  static PEProgramEditor* bridge();

  // False once the processor has been stopped or has ended: its frames are
  // nobody's any more.
  bool isLive() const;
  PEProcessor* getProcessor() const { return _processor; }

  // The local variable gets the text (or the JSON read from it) and becomes
  // the call's value; nothing for an ended processor.
  void deliverText(const std::string& variable, const std::string& text);
  void deliverJson(const std::string& variable, const std::string& json);
  // "serverError" is 0 after success and 1 after a failure.
  void setServerError(bool failed);
  // The script goes on.
  void resume();
  // The error dialog with the result's text; the script goes on after "OK",
  // or at once when no dialog can open.
  void showError(int result);
  // The same dialog with any message, at the dialog's usual width or wider.
  void showErrorMessage(const std::string& message, float width = 300);
  // An online answer: "serverError" is 0 and the variable (when named) gets
  // the text, or its JSON, as the call's value; a failure shows its error.
  void answerOnline(int result, const char* variable, const std::string& text, bool json);
  // The bridge refused the request: the call's result variable (when it has
  // one) is emptied, "serverError" (when it has one) is 1, and the script goes on.
  void refused(const char* variable, bool hasServerError);

 private:
  PEDeviceRequest(PEProcessor* processor, PEProcessorStackState* frame);
  PEProcessor* _processor;
  PEProcessorStackState* _frame;
};
