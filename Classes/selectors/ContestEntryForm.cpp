/*
 * Turns the server's look-up reply into form values and checks the typed entry before it is sent.
 * Reply text is parsed in fromReplyText and, when complete, read by fromReply, where an error wins
 * over a description and a reply with neither keeps the default ServerError. firstProblem sees
 * only the typed fields and leaves the address syntax to isValidEmail.
 */
#include "selectors/ContestEntryForm.h"

#include <algorithm>

#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"
#include "translation/Tr.h"

namespace {

std::string member(const picojson::object& object, const char* key) {
  const std::string* text = findJsonMember<std::string>(object, key);
  return text != nullptr ? *text : "";
}

// The ASCII letters, digits and '_' a regular expression's \w stands for.
bool isWordCharacter(char c) {
  // Plain range tests do not depend on the locale, and the bytes of a non-ASCII UTF-8 letter match
  // none of them.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

ContestEntryForm ContestEntryForm::fromReplyText(const std::string& text) {
  bool complete = false;
  picojson::value reply = parseJson(text, &complete);
  // A reply cut short is no reply: what was read of it may look like a
  // contest.
  if (!complete) return ContestEntryForm();
  return fromReply(reply);
}

ContestEntryForm ContestEntryForm::fromReply(const picojson::value& reply) {
  ContestEntryForm form;
  // Stored before any check, so callers find the parsed value here whatever the outcome below.
  form.reply = reply;
  if (!reply.is<picojson::object>()) return form;
  const picojson::object& object = reply.get<picojson::object>();
  if (const std::string* error = findJsonMember<std::string>(object, "error")) {
    form.lookup = Lookup::Refused;
    form.refusal = *error;
    return form;
  }
  const std::string* description = findJsonMember<std::string>(object, "description");
  if (description == nullptr) return form;
  form.lookup = Lookup::Found;
  form.description = *description;
  const std::string* canEntry = findJsonMember<std::string>(object, "can_entry");
  form.acceptsEntries = canEntry == nullptr || *canEntry != "0";
  form.email = member(object, "email");
  form.fullName = member(object, "full_name");
  form.responsibleName = member(object, "responsible_name");
  form.school = member(object, "school");
  // Forced into the form's range whatever number arrives: 9 becomes 6, 0 becomes 1.
  form.grade = std::clamp(toInt(member(object, "grade")), 1, 6);
  form.division = std::clamp(toInt(member(object, "division")), 0, 1);
  return form;
}

const char* ContestEntryForm::firstProblem(const std::string& email, const std::string& fullName,
                                           const std::string& responsibleName, const std::string& division) {
  if (email.empty()) return N_("Email is empty.");
  if (fullName.empty()) return N_("Full name is empty.");
  if (responsibleName.empty()) return N_("Responsible name is empty.");
  if (division.empty()) return N_("Division is empty.");
  // Checked last, so a malformed address is reported only once no required field is empty.
  if (!isValidEmail(email)) return N_("Email is not valid.");
  return nullptr;
}

bool ContestEntryForm::isValidEmail(const std::string& text) {
  const size_t at = text.find('@');
  if (at == std::string::npos || at == 0) return false;
  for (size_t i = 0; i < at; ++i) {
    const char c = text[i];
    if (!isWordCharacter(c) && c != '.' && c != '+' && c != '-') return false;
  }
  int parts = 0;
  size_t partLength = 0;
  for (size_t i = at + 1; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '.') {
      if (partLength == 0) return false;
      ++parts;
      partLength = 0;
    } else if (isWordCharacter(text[i]) || text[i] == '-') {
      ++partLength;
    } else {
      return false;
    }
  }
  return parts >= 2;
}
