// What the edit box asks of its implementation: every setting and getter it
// forwards, the keyboard, and the node calls it passes on.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

class EditBoxDelegate;

// Enum settings cross this interface as plain ints carrying the values of EditBox's enums, which
// spares this header from including EditBox.h. Renumbering those enums would change what
// implementations see.
class EditBoxImpl {
 public:
  virtual ~EditBoxImpl() = default;

  // Needs a constructed box, since the shared version adds its labels to it as children. False
  // means the implementation must not be used.
  virtual bool initWithSize(const Size& size) = 0;
  virtual void setFont(const char* name, int size) = 0;
  virtual void setFontColor(const Color4B& colour) = 0;
  virtual void setPlaceholderFont(const char* name, int size) = 0;
  virtual void setPlaceholderFontColor(const Color4B& colour) = 0;
  virtual void setInputMode(int mode) = 0;
  virtual void setInputFlag(int flag) = 0;
  virtual void setMaxLength(int maxLength) = 0;
  virtual int getMaxLength() = 0;
  virtual void setTextHorizontalAlignment(int alignment) = 0;
  virtual void setReturnType(int returnType) = 0;
  // Asks whether the platform's field is being edited now.
  virtual bool isEditing() = 0;
  virtual void setText(const char* text) = 0;
  virtual const char* getText() = 0;
  virtual void setPlaceHolder(const char* text) = 0;
  virtual const char* getPlaceHolder() = 0;
  virtual const char* getFontName() = 0;
  virtual int getFontSize() = 0;
  // Returned by reference, so an implementation needs a stored colour and cannot return a
  // temporary.
  virtual const Color4B& getFontColor() = 0;
  virtual const char* getPlaceholderFontName() = 0;
  virtual int getPlaceholderFontSize() = 0;
  virtual const Color4B& getPlaceholderFontColor() = 0;
  virtual int getInputMode() = 0;
  virtual int getInputFlag() = 0;
  virtual int getReturnType() = 0;
  virtual int getTextHorizontalAlignment() = 0;
  // A hook for moving the field with an on-screen keyboard; the shared implementation leaves it
  // empty.
  virtual void doAnimationWhenKeyboardMove(float duration, float distance) = 0;
  virtual void openKeyboard() = 0;
  virtual void closeKeyboard() = 0;
  virtual void setPosition(const Vec2& position) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setContentSize(const Size& size) = 0;
  virtual void setAnchorPoint(const Vec2& anchorPoint) = 0;
  virtual void updatePosition(float dt) = 0;
  virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) = 0;
  virtual void onEnter() = 0;

  // Not virtual: it only stores the pointer, and nothing is sent to the delegate here. Null is
  // allowed, as the shared event methods test for it before calling.
  void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
  EditBoxDelegate* getDelegate() const { return _delegate; }

 protected:
  EditBoxDelegate* _delegate = nullptr;  // not owned
};

}  // namespace engine::ui
