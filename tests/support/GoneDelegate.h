// A delegate that goes while its request is still pending (its screen closed
// while the panel or the camera window was up). Where it lived, a tripwire of
// the same kind takes its place: a service that still calls through the
// pointer it was given is then caught by the tripwire's count, instead of
// reaching freed memory where the fault may or may not show; a service that
// holds its delegate as it should calls nobody.
#pragma once

#include <new>

namespace halcytest {

// `Tripwire` implements the delegate interface and counts every call it gets
// into the int it was made with.
template <class Tripwire>
class GoneDelegate {
 public:
  GoneDelegate() { _asker = new (_storage) Tripwire(&callsWhileThere); }
  ~GoneDelegate() { std::launder(reinterpret_cast<Tripwire*>(_storage))->~Tripwire(); }
  GoneDelegate(const GoneDelegate&) = delete;
  GoneDelegate& operator=(const GoneDelegate&) = delete;

  // The delegate to hand to the service, while it is there.
  Tripwire* asker() const { return _asker; }

  // The delegate goes; the tripwire takes its place.
  void go() {
    _asker->~Tripwire();
    _asker = nullptr;
    new (_storage) Tripwire(&callsAfterGoing);
  }

  int callsWhileThere = 0;
  int callsAfterGoing = 0;

 private:
  alignas(Tripwire) unsigned char _storage[sizeof(Tripwire)];
  Tripwire* _asker = nullptr;
};

}  // namespace halcytest
