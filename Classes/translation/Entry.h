// One message of a translation catalogue, found by its lookup key.
#pragma once

#include <string>

namespace I18N {

// The key under which a message is found: the message id alone without a
// context, else the context, the byte 0x04 and the message id.
std::string makeKey(const std::string& msgid, const std::string& context);

class Entry {
 public:
  Entry() = default;
  Entry(const Entry&) = default;
  Entry& operator=(const Entry&) = default;

  virtual bool isPlural() const { return plural; }
  virtual std::string getMsgid() const { return msgid; }
  virtual std::string getMsgidPlural() const { return msgidPlural; }
  virtual std::string getContext() const { return context; }
  virtual ~Entry() = default;
  virtual std::string getKey() const { return makeKey(msgid, context); }
  // A description for debugging.
  virtual std::string toString() const;

  // True for deferred entries, which always carry a plural message id.
  bool plural = false;
  std::string msgid;
  std::string msgidPlural;
  std::string context;
  std::string typeName = "Entry";
};

}  // namespace I18N
