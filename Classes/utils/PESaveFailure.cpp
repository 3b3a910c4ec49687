/*
 * Sorts error numbers into a few fixed texts and leaves translation to a second step, which looks
 * the reason up and sets it into the message.
 */
#include "utils/PESaveFailure.h"

#include <cerrno>
#include <system_error>

#include "translation/I18nFormat.h"
#include "translation/Tr.h"

std::string saveFailureReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return N_("The disk is full");
    case EROFS:
    case EACCES:
    case EPERM:
      return N_("The folder cannot be written to");
    // Zero carries no error, so the system's description of it would explain nothing.
    case 0:
      return N_("The file could not be written");
    default:
      // Safe on a worker, unlike strerror.
      return std::generic_category().message(error);
  }
}

std::string saveFailureMessage(const std::string& reason) {
  return I18N::format(tr("Could not save: %s1").c_str(), tr(reason).c_str());
}
