// The note picker: a one-octave piano keyboard in a speech-balloon frame for
// choosing a note number from 12 to 120. Tapping or dragging over the keys
// selects and plays each key entered; the arrows move the keyboard an octave
// down or up; three labels name the lowest, highest and selected notes.
//
// The notes of the shown octave are rendered on a worker thread behind the
// host's loading dialog; the worker keeps the picker alive until its result
// has been handed back to the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Node.h"

class PEButton;
class PEDialogHelper;
class PESynthesizer;
namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Touch;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

class PENotePicker : public engine::Node {
 public:
  static constexpr int kLowestNote = 12;
  static constexpr int kHighestNote = 120;
  static constexpr int kHighestBaseNote = 108;
  static constexpr float kNoteSeconds = 0.5f;
  static constexpr float kNoteVolume = 1.0f;
  static const char* const kInstrument;

  // Starts the preload workers; tests swap it to run the work when they choose.
  static std::function<void(std::function<void()>)> workerStarter;

  // The synthesizer's name of the note.
  static std::string getNoteName(double note);

  // A picker of that size showing its loading dialog on the host (which may
  // be null). Autoreleased.
  static PENotePicker* create(const engine::Size& size, PEDialogHelper* host);

  ~PENotePicker() override;

  bool init(const engine::Size& size);

  // Selects the note clamped to 12..120 without sound or callback, shows its
  // octave, preloads that octave and answers the clamped note.
  int setNote(int note);
  // Told the note whenever the user selects one.
  void setOnChanged(const std::function<void(int)>& callback) { onChanged_ = callback; }
  // Renders the shown octave's missing notes, then calls the completion. A
  // request with a completion while another completion is pending is dropped.
  void preloadNotes(const std::function<void()>& completion);

  int getNote() const { return note_; }
  int getBaseNote() const { return baseNote_; }
  bool hasPendingCompletion() const { return static_cast<bool>(pendingCompletion_); }
  // The key whose rectangle holds a point of the picker's space (black keys
  // first), else null; and the note it plays, else -1.
  engine::ui::Scale9Sprite* keyAt(const engine::Vec2& point) const;
  int noteAt(const engine::Vec2& point) const;
  const std::vector<engine::ui::Scale9Sprite*>& getKeys() const { return keys_; }
  engine::Label* getLowLabel() const { return lowLabel_; }
  engine::Label* getNoteLabel() const { return noteLabel_; }
  engine::Label* getHighLabel() const { return highLabel_; }
  PEButton* getDownButton() const { return downButton_; }
  PEButton* getUpButton() const { return upButton_; }

 protected:
  PENotePicker() = default;

 private:
  bool onTouchBegan(engine::Touch* touch);
  void onTouchMoved(engine::Touch* touch);
  void onTouchEnded(engine::Touch*) {}
  void onTouchCancelled(engine::Touch*) {}
  void selectKey(engine::ui::Scale9Sprite* key);
  void selectNote(int note);
  void moveOctave(int semitones);
  void showEnds();
  // Every key white or dark by where it lies, the one with that tag selected
  // (none for -1).
  void colourKeys(int selectedTag);

  engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
  engine::Label* lowLabel_ = nullptr;
  engine::Label* noteLabel_ = nullptr;
  engine::Label* highLabel_ = nullptr;
  // White keys first, then the black keys that lie over them.
  std::vector<engine::ui::Scale9Sprite*> keys_;
  PEButton* downButton_ = nullptr;
  PEButton* upButton_ = nullptr;
  PESynthesizer* synthesizer_ = nullptr;
  int baseNote_ = 60;
  int note_ = 60;
  std::function<void(int)> onChanged_;
  std::function<void()> pendingCompletion_;
  // The host's dialogs may close with their screen while a worker runs: the
  // hand-off reaches the host only while it still lives.
  std::weak_ptr<PEDialogHelper> host_;
};
