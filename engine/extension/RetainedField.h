// The setters of the controls' sprites: the field holds one reference to its
// object, taken from the new one before the old one is let go, so setting the
// object a field already holds changes nothing.
#pragma once

namespace engine::extension {

template <class T>
void assignRetained(T*& field, T* value) {
  if (field == value) return;
  if (value != nullptr) value->retain();
  if (field != nullptr) field->release();
  field = value;
}

template <class T>
void releaseRetained(T*& field) {
  if (field != nullptr) field->release();
  field = nullptr;
}

}  // namespace engine::extension
