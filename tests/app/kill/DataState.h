// What a home's folders hold, file by file, in a form two runs can be compared
// in: JSON documents parsed (with the members that only say when something
// was written left out), pictures decoded, databases checked by SQLite, the
// defaults file read line by line. A state taken before a saving action, one
// taken after the same action ran to its end, and one taken after the action
// was killed part-way tell whether the kill lost or damaged anything.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace killtest {

struct FileState {
  // "json", "png", "db", "defaults" or "file".
  std::string kind;
  // Whether the file reads whole as its kind.
  bool whole = true;
  // Its content as compared between states: the normalised document, the
  // defaults' sorted lines, or a digest of the bytes.
  std::string content;
  size_t size = 0;
  // A picture compared only for being whole (thumbnails are drawn anew by
  // every save, from the state of the screen).
  bool wholeOnly = false;
  std::string problem;
};

struct DataState {
  // By path below the home ("data/...", "config/...").
  std::map<std::string, FileState> files;
  // The own works the player's list names, by id.
  std::map<std::string, std::set<int>> listedWorks;
  // Why a list could not be read, by player.
  std::map<std::string, std::string> unreadableLists;
};

// The state of the home's "data" and "config" folders now. `scratch` is a
// folder where databases are copied to be checked.
DataState readDataState(const std::string& home, const std::string& scratch);

struct Finding {
  // "lost", "damaged", "broken" or "leftover"; only a leftover is no loss.
  std::string kind;
  std::string path;
  std::string detail;
};

// What the state after a kill holds that is neither the state before the
// action nor the one after it (nor, for an action of two steps, the one
// between them, `midway`), file by file, and every listed own work whose
// files are not whole.
std::vector<Finding> compareStates(const DataState& before, const DataState& after, const DataState& killed,
                                   const DataState* midway = nullptr);

// Only the lists: no work listed before and after the action is missing from
// the lists of `killed`, and every work they list is whole. Where the kill
// came in the middle of the action (`midAction`), an entry of a work the
// action removes may still name a folder already moved away: the next start
// must drop it, so the check after the start passes false.
std::vector<Finding> checkListedWorks(const DataState& before, const DataState& after, const DataState& killed,
                                      bool midAction);

// The own works of every player's list whose files differ between the states
// (or that are only in one), by player.
std::map<std::string, std::set<int>> touchedWorks(const DataState& before, const DataState& now);

}  // namespace killtest
