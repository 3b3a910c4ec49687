// Delegates of platform services whose answers may come after their asker
// went: an open panel still up when its screen closed, a camera window, a
// recording or a trim still being written. The service holds the delegate
// through a DelegateHandle, which reaches it only while it lives; an answer for
// a delegate that went is dropped.
#pragma once

#include <memory>

namespace platform {

// The base of every such delegate interface: it tells handles whether the
// delegate still lives.
class WatchedDelegate {
 public:
  // Expires when the delegate is destroyed.
  std::weak_ptr<const void> lifetime() const { return _alive; }

 protected:
  WatchedDelegate() = default;
  // A copy is a delegate of its own, with a lifetime of its own.
  WatchedDelegate(const WatchedDelegate&) : WatchedDelegate() {}
  WatchedDelegate& operator=(const WatchedDelegate&) { return *this; }
  ~WatchedDelegate() = default;

 private:
  // Owns nothing that matters: only its expiry is looked at.
  std::shared_ptr<const char> _alive = std::make_shared<const char>(0);
};

// A delegate as a pending request holds it. Used on the main thread, where
// delegates live and die.
template <class Delegate>
class DelegateHandle {
 public:
  DelegateHandle() = default;
  explicit DelegateHandle(Delegate* delegate) : _delegate(delegate) {
    if (delegate != nullptr) _alive = delegate->lifetime();
  }

  // The delegate while it lives; null once it went, or when none was given.
  Delegate* get() const { return _alive.expired() ? nullptr : _delegate; }

 private:
  Delegate* _delegate = nullptr;
  std::weak_ptr<const void> _alive;
};

}  // namespace platform
