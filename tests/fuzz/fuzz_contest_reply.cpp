// The contest dialogs' reading of the server's look-up reply, and the check
// of the entry's e-mail address, which the reply may fill.
#include <string>

#include "selectors/ContestEntryForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ContestEntryForm form = ContestEntryForm::fromReplyText(text);
  // The form's choices always name a row of their lists.
  if (form.grade < 1 || form.grade > 6 || form.division < 0 || form.division > 1) __builtin_trap();
  if (form.lookup == ContestEntryForm::Lookup::Found && !form.reply.is<picojson::object>()) __builtin_trap();
  // Reading the parsed reply again gives the same form.
  const ContestEntryForm again = ContestEntryForm::fromReply(form.reply);
  if (again.lookup != form.lookup || again.refusal != form.refusal || again.email != form.email) __builtin_trap();
  // An address never holds a second '@' nor a space.
  if (ContestEntryForm::isValidEmail(text) &&
      (text.find(' ') != std::string::npos || text.find('@') != text.rfind('@'))) {
    __builtin_trap();
  }
  ContestEntryForm::firstProblem(form.email, form.fullName, form.responsibleName, std::to_string(form.division));
  return 0;
}
