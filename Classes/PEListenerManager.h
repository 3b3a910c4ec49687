// The block language's event hub.
//
// Stand-in: only the count of the message names that script values use; the
// listener registry and the event queue are added with the event code.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PEObject.h"

class PEListenerManager : public PEObject {
 public:
  // The process-wide registry, created on first use (count 1, not autoreleased).
  static PEListenerManager* getInstance();
  static void destroyInstance();

  const char* className() const override { return "PEListenerManager"; }

  // One more value uses the name; the empty name is not counted.
  void retainMessageName(const std::string& name);
  // One value less; the name is forgotten when none is left.
  void releaseMessageName(const std::string& name);
  // The names in use, in ascending byte order.
  std::vector<std::string> getMessageNames() const;
  bool hasMessageName(const std::string& name) const;

 private:
  PEListenerManager() = default;
  ~PEListenerManager() override = default;

  std::map<std::string, int32_t> _messageNameCounts;
};
