// A static made before any code runs and never destroyed, for the lists every
// script object passes through: made at compile time, it needs no first-use
// guard on the paths that take from it at nearly every block, and, never
// destroyed, it stays usable by objects let go of while the process ends.
#pragma once

template <class T>
union PENeverDestroyed {
  constexpr PENeverDestroyed() : value() {}
  ~PENeverDestroyed() {}
  T value;
};
