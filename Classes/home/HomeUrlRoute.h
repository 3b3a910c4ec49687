// What the home menu will do with an opened URL, decided from its text alone:
// no file, list, server or scene is touched, so any text can be tried safely.
//
// "file" URLs import the file their path names. The application's schemes
// ("halcy", "halcy-inhouse", "halcy-debug", in any case) read their path
// segments: one segment opens that selector's home scene; a second segment
// after "device_registration_code" or "space_app" is a registration code or
// a space's app id; after any other selector it names a project, by a decimal
// id or else by a project token. Host, port, query and fragment, and segments
// after the second, play no part.
#pragma once

#include <string>

class HomeUrlRoute {
 public:
  enum Kind {
    // Not a URL, no path segment, or a scheme of someone else.
    REFUSED = 0,
    IMPORT_FILE,
    OPEN_SELECTOR,
    REGISTER_DEVICE,
    CHANGE_SPACE,
    // A shipped or own project, looked up in its selector's list.
    OPEN_LOCAL_PROJECT,
    // A work on the server, by id or (id 0) by token.
    OPEN_SERVER_WORK,
  };

  static HomeUrlRoute decide(const std::string& url);

  // What may be written to the log: the scheme and the first segment only.
  // Codes, tokens, ids and app ids after it stay out of the log.
  std::string logText() const;

  Kind kind = REFUSED;
  std::string scheme;
  std::string firstSegment;
  // The file's path, still escaped, for IMPORT_FILE.
  std::string filePath;
  // The selector of OPEN_SELECTOR and of the project kinds.
  std::string selector;
  // The second segment: the registration code, the app id, or the project's
  // id or token.
  std::string argument;
  // The project's id; 0 when the argument is a token (or empty).
  int projectId = 0;
};
