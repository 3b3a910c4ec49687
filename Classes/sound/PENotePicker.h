// The note picker of the note value editor: a piano strip of two octaves
// around the note it shows, from note 12 up to note 120. A tap on a key shows
// that note and reports it.
//
// Stand-in: the keys do not sound yet; the synthesizer's voice and named pitch
// classes replace the plain numbers when the sound code lands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"

class PEDialogHelper;
namespace engine {
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Touch;
}  // namespace engine

class PENotePicker : public engine::Layer {
 public:
  static constexpr int kLowestNote = 12;
  static constexpr int kHighestNote = 120;

  // The name shown for a note number: the number cut to an integer, as decimal text.
  static std::string getNoteName(double note);

  // A picker of that size; the helper would show its errors. Autoreleased.
  static PENotePicker* create(const engine::Size& size, PEDialogHelper* helper);

  ~PENotePicker() override;

  // Shows the note clamped to 12..120 and answers the note shown.
  int setNote(int note);
  int getNote() const { return note_; }
  // Told the note of a key the child taps.
  void setOnNoteSelected(std::function<void(int)> callback) { onNoteSelected_ = std::move(callback); }
  // The note of the key under a point of the picker's own space, or -1.
  int noteAt(const engine::Vec2& point) const;

 protected:
  PENotePicker() = default;

 private:
  bool initPicker(const engine::Size& size, PEDialogHelper* helper);
  // Lays the keys out for the two octaves that hold the note.
  void buildKeys();
  bool onTouchBegan_(engine::Touch* touch);
  void onTouchEnded_(engine::Touch* touch);

  struct Key {
    int note;
    bool black;
    engine::Rect rect;
    engine::LayerColor* layer;
  };
  int note_ = 60;
  int firstNote_ = -1;
  std::vector<Key> keys_;
  engine::Layer* keyLayer_ = nullptr;
  engine::Label* noteLabel_ = nullptr;
  PEDialogHelper* helper_ = nullptr;
  std::function<void(int)> onNoteSelected_;
  engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
