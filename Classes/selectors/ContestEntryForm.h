// What the contest dialogs make of the server's look-up reply and of the
// child's entry: the reply read into either a message for the child or the
// contest with the values of an existing entry, and the entry's check before
// it is sent. The reply comes from the network, so any text may arrive.
#pragma once

#include <picojson.h>

#include <string>

class ContestEntryForm {
 public:
  enum class Lookup {
    // Not a JSON object, or an object naming no contest.
    ServerError,
    // The server's "error" text, shown to the child as it is.
    Refused,
    // A contest with its "description".
    Found,
  };

  // The look-up reply's text as the dialogs judge it.
  static ContestEntryForm fromReplyText(const std::string& text);
  // An already parsed reply (every scalar a text).
  static ContestEntryForm fromReply(const picojson::value& reply);

  // The message id of the first field that stops the entry, in the order the
  // child is told; null when the entry may be sent. School and grade are
  // free.
  static const char* firstProblem(const std::string& email, const std::string& fullName,
                                  const std::string& responsibleName, const std::string& division);
  // Letters, digits, '_', '.', '+' and '-' before a single '@', and after it
  // two or more dot-separated parts of letters, digits, '_' and '-'.
  static bool isValidEmail(const std::string& text);

  Lookup lookup = Lookup::ServerError;
  std::string refusal;
  picojson::value reply;
  std::string description;
  // Unless "can_entry" is exactly "0".
  bool acceptsEntries = true;
  // The values of an existing entry; empty when the reply has none.
  std::string email;
  std::string fullName;
  std::string responsibleName;
  std::string school;
  // 1 to 6.
  int grade = 1;
  // 0 personal, 1 team.
  int division = 0;
};
