# Writes the header that names the commit the application is built from: the
# commit given to the configuration (-DHALCY_BUILD_COMMIT=...), else the
# checkout's current commit, else nothing (a build outside a checkout). The
# file is rewritten only when its text changes, so the one source that reads
# it is compiled again only after a new commit.
#
# Arguments: OUT (the header's path), COMMIT (may be empty), SOURCE (the checkout).
if(NOT COMMIT)
  execute_process(COMMAND git -C "${SOURCE}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(COMMIT "")
  endif()
endif()
set(text "// The commit this build is made from; written by cmake/BuildCommit.cmake.\n#define HALCY_BUILD_COMMIT \"${COMMIT}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
