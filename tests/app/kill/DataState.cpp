/*
 * Reduces each file under a home's data and config folders to a FileState whose content can be
 * compared with that of another run, then compares such states. readDataState walks the folders
 * and hands each file to the reader for its kind; it also collects the work ids from each player's
 * list. compareStates judges the killed state path by path and then lets checkListedWorks follow
 * the lists to the documents and the pictures they name. The paths built from kUsers and
 * workFolder must match the keys of DataState::files, which are relative to the home. Digests come
 * from std::hash, which is stable only within one process, so states are to be compared in the
 * process that read them.
 */
#include "app/kill/DataState.h"

#include <picojson.h>
#include <png.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace killtest {
namespace {

namespace fs = std::filesystem;

// Works with a lower id are left out, both when a list is read and when touched folders are
// gathered.
constexpr int kFirstOwnWork = 20000000;
// Relative to the home and ending in a slash; it is appended straight to `home`, which must
// therefore end in a slash too.
const std::string kUsers = "data/com.tolvaworks.halcy/users/";

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool endsWith(const std::string& text, const std::string& end) {
  // The size is compared first, as the subtraction would wrap around for a text shorter than the
  // ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Members that say when something was written or opened: two runs of the same
// action write them differently.
bool isWhenMember(const std::string& name) {
  // Matched by exact name at every depth of a document. A member that differs from run to run and
  // is not listed here makes compareStates report an undamaged file as damaged.
  static const std::set<std::string> names = {"updatedAt", "createdAt", "modifiedAt", "openedAt", "savedAt",
                                              "date",      "time",      "timestamp"};
  return names.count(name) != 0;
}

// Works in place and goes down through objects and arrays:
// {"id":"1","date":5,"a":[{"time":1,"x":2}]} keeps "id" and "a", with [{"x":2}] inside.
void dropWhenMembers(picojson::value& value) {
  if (value.is<picojson::object>()) {
    picojson::object& members = value.get<picojson::object>();
    for (auto it = members.begin(); it != members.end();) {
      if (isWhenMember(it->first)) {
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
        // steps forward itself only when the member stays.
        it = members.erase(it);
      } else {
        dropWhenMembers(it->second);
        ++it;
      }
    }
  } else if (value.is<picojson::array>()) {
    for (picojson::value& element : value.get<picojson::array>()) dropWhenMembers(element);
  }
}

FileState readJson(const std::string& bytes) {
  FileState state;
  state.kind = "json";
  picojson::value document;
  std::string error;
  picojson::parse(document, bytes.begin(), bytes.end(), &error);
  if (!error.empty()) {
    state.whole = false;
    state.problem = "does not parse: " + error.substr(0, 80);
    // A document that does not parse still gets a digest, so touchedWorks can tell two different
    // broken versions apart.
    state.content = std::to_string(std::hash<std::string>{}(bytes));
    return state;
  }
  dropWhenMembers(document);
  // picojson keeps members in a sorted map, so neither their order in the file nor its white space
  // counts. The text is still JSON, which namedPictures parses again.
  state.content = document.serialize();
  return state;
}

// Decoding only tells whether the picture is whole; the content compared is a digest of the
// encoded bytes, so the same pixels compressed differently count as a change.
FileState readPng(const std::string& path, const std::string& bytes) {
  FileState state;
  state.kind = "png";
  state.content = std::to_string(std::hash<std::string>{}(bytes));
  png_image image{};
  // libpng's simplified interface wants the structure zeroed and the version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    state.whole = false;
    state.problem = std::string("no picture: ") + image.message;
    return state;
  }
  // The format has to be set before PNG_IMAGE_SIZE is used, since the buffer size follows from it:
  // four bytes a pixel here.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  // The header can be intact while the pixel data is cut short, so only a full decode shows that
  // the picture was written to its end.
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    state.whole = false;
    state.problem = std::string("picture does not decode: ") + image.message;
  }
  png_image_free(&image);
  // The early return above leaves this false, which does no harm: compareStates reports a file
  // that is not whole before it looks at wholeOnly.
  state.wholeOnly = fs::path(path).filename().string().rfind("thumbnail", 0) == 0;
  return state;
}

// Checked on a copy (with its journal), as opening the file itself would roll
// a journal back and change what is checked.
FileState readDatabase(const std::string& path, const std::string& scratch) {
  FileState state;
  state.kind = "db";
  const std::string copy = scratch + "check.db";
  // The copy's name is the same for every database, so what the last check left is removed first.
  // An old journal or WAL beside the new copy would otherwise be taken for its own.
  for (const char* end : {"", "-journal", "-wal", "-shm"}) {
    std::error_code error;
    fs::remove(copy + end, error);
    if (fs::exists(path + end)) fs::copy_file(path + end, copy + end, error);
  }
  sqlite3* db = nullptr;
  std::string answer;
  // Opened for writing because rolling back a journal writes to the file. Without
  // SQLITE_OPEN_CREATE a copy that failed stays an error instead of becoming a new, empty database
  // that passes the check.
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
      // The check answers with a single row "ok" or with rows of problems, of which the first is
      // kept for the report.
      if (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      } else {
        answer = sqlite3_errmsg(db);
      }
    } else {
      answer = sqlite3_errmsg(db);
    }
    // Finalizing comes before closing, as sqlite3_close refuses while a statement is open; a null
    // statement is accepted.
    sqlite3_finalize(statement);
  } else {
    // SQLite usually hands out a handle even when opening fails, and the message is read from it;
    // the handle is null when there was no memory for one.
    answer = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
  }
  sqlite3_close(db);
  // Only wholeness is recorded. The content stays empty, so compareStates skips it and
  // touchedWorks sees a change in a database only when its wholeness differs.
  state.whole = answer == "ok";
  if (!state.whole) state.problem = "database: " + answer;
  return state;
}

FileState readDefaults(const std::string& bytes) {
  FileState state;
  state.kind = "defaults";
  std::istringstream lines(bytes);
  std::string line;
  std::vector<std::string> entries;
  // An empty file fails here as well, since there is no first line to read. The header itself is
  // not part of the content.
  if (!std::getline(lines, line) || line.rfind("halcy-defaults ", 0) != 0) {
    state.whole = false;
    state.problem = "no defaults header";
  }
  while (std::getline(lines, line)) {
    // An entry needs at least two tabs, that is three fields, so a line cut off before its second
    // tab is noticed. The last broken line found gives the problem text.
    if (std::count(line.begin(), line.end(), '\t') < 2) {
      state.whole = false;
      state.problem = "a broken line: " + line.substr(0, 40);
    }
    entries.push_back(line);
  }
  // Sorted, so the same entries written in another order compare as equal.
  std::sort(entries.begin(), entries.end());
  for (const std::string& entry : entries) state.content += entry + "\n";
  return state;
}

FileState readFile(const std::string& path, const std::string& relative, const std::string& scratch) {
  // Returns before the bytes are read, so a database's size stays 0.
  if (endsWith(path, ".db")) return readDatabase(path, scratch);
  const std::string bytes = readAll(path);
  FileState state;
  if (endsWith(path, ".json")) {
    state = readJson(bytes);
  } else if (endsWith(path, ".png")) {
    state = readPng(path, bytes);
  } else if (relative.rfind("config/", 0) == 0 && fs::path(path).filename() == "UserDefaults") {
    state = readDefaults(bytes);
  } else {
    state.kind = "file";
    state.content = std::to_string(std::hash<std::string>{}(bytes));
  }
  state.size = bytes.size();
  return state;
}

// The own works a list file names; false when it does not read.
bool readList(const std::string& path, std::set<int>& works, std::string& why) {
  picojson::value document;
  const std::string bytes = readAll(path);
  const std::string error = picojson::parse(document, bytes);
  if (!error.empty()) {
    why = "does not parse";
    return false;
  }
  // The list is either the whole document or its "projects" member.
  const picojson::value* entries = &document;
  if (document.is<picojson::object>() && document.contains("projects")) entries = &document.get("projects");
  if (!entries->is<picojson::array>()) {
    why = "holds no list";
    return false;
  }
  for (const picojson::value& entry : entries->get<picojson::array>()) {
    // A missing "id" comes back as a null value and fails the string test, so such an entry is
    // passed over instead of making the list unreadable.
    if (!entry.is<picojson::object>() || !entry.get("id").is<std::string>()) continue;
    // An id that is not a number becomes 0 and is left out by the lower bound.
    const int id = std::atoi(entry.get("id").get<std::string>().c_str());
    if (id >= kFirstOwnWork) works.insert(id);
  }
  return true;
}

std::string workFolder(const std::string& player, int id) {
  // The closing slash keeps one id from matching as the prefix of a longer one:
  // ".../project20000001/" is no prefix of ".../project200000010/".
  return kUsers + player + "/userdata/projects/project" + std::to_string(id) + "/";
}

// The picture files a work's document names, below its folder.
std::vector<std::string> namedPictures(const std::string& document) {
  std::vector<std::string> pictures;
  picojson::value project;
  if (!picojson::parse(project, document).empty() || !project.is<picojson::object>()) return pictures;
  // Calls `each` with every image id of a background or character, whether it is stored as a
  // number or a string. An owner without images yields nothing.
  const auto ids = [](const picojson::value& owner, const std::function<void(const std::string&)>& each) {
    if (!owner.is<picojson::object>() || !owner.get("images").is<picojson::array>()) return;
    for (const picojson::value& image : owner.get("images").get<picojson::array>()) {
      if (!image.is<picojson::object>()) continue;
      const picojson::value& id = image.get("id");
      // Goes through an integer, as the text of the double would carry decimals: 10000101 must
      // give "characters/10000101/image.png".
      if (id.is<double>()) each(std::to_string(static_cast<long>(id.get<double>())));
      if (id.is<std::string>()) each(id.get<std::string>());
    }
  };
  ids(project.get("background"), [&](const std::string& id) { pictures.push_back("backgrounds/" + id + ".png"); });
  if (project.get("characters").is<picojson::array>()) {
    for (const picojson::value& character : project.get("characters").get<picojson::array>()) {
      ids(character, [&](const std::string& id) { pictures.push_back("characters/" + id + "/image.png"); });
    }
  }
  return pictures;
}

}  // namespace

DataState readDataState(const std::string& home, const std::string& scratch) {
  DataState state;
  for (const char* top : {"data", "config"}) {
    std::error_code error;
    // A missing folder sets `error` and the loop does not run, so it counts as holding no files.
    for (auto it = fs::recursive_directory_iterator(home + top, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file(error)) continue;
      const std::string path = it->path().string();
      // A database's journal is read with the database.
      if (endsWith(path, ".db-journal") || endsWith(path, ".db-wal") || endsWith(path, ".db-shm")) continue;
      const std::string relative = path.substr(home.size());
      state.files[relative] = readFile(path, relative, scratch);
    }
  }
  std::error_code error;
  for (const auto& player : fs::directory_iterator(home + kUsers, error)) {
    const std::string name = player.path().filename().string();
    const std::string list = player.path().string() + "/userdata/projects.json";
    if (!fs::exists(list)) continue;
    std::string why;
    // Indexing creates the player's set even when the list cannot be read. It is then empty, and
    // checkListedWorks reports the missing works besides the unreadable list.
    if (!readList(list, state.listedWorks[name], why)) state.unreadableLists[name] = why;
  }
  return state;
}

std::vector<Finding> compareStates(const DataState& before, const DataState& after, const DataState& killed,
                                   const DataState* midway) {
  std::vector<Finding> findings;
  std::set<std::string> paths;
  // The union of the paths, so that a file found in just one state is judged too.
  for (const DataState* state : {&before, &after, &killed}) {
    for (const auto& [path, file] : state->files) paths.insert(path);
  }
  for (const std::string& path : paths) {
    const auto b = before.files.find(path);
    const auto a = after.files.find(path);
    const auto k = killed.files.find(path);
    const bool wasBefore = b != before.files.end();
    const bool isAfter = a != after.files.end();
    if (k == killed.files.end()) {
      // A file that only one of the two states has may rightly be missing, as the kill can fall
      // before it is made or after it is removed.
      if (wasBefore && isAfter) findings.push_back({"lost", path, "there before and after the action, gone"});
      continue;
    }
    const FileState& file = k->second;
    if (!wasBefore && !isAfter) {
      findings.push_back({"leftover", path, std::to_string(file.size) + " bytes"});
      continue;
    }
    if (!file.whole) {
      findings.push_back({"damaged", path, file.problem});
      continue;
    }
    if (file.wholeOnly || file.kind == "db") continue;
    const bool old = wasBefore && b->second.content == file.content;
    const bool now = isAfter && a->second.content == file.content;
    // Without a midway state the iterator is only a filler of the right type; `between` tests the
    // pointer before it looks at it.
    const auto m = midway != nullptr ? midway->files.find(path) : killed.files.end();
    const bool between = midway != nullptr && m != midway->files.end() && m->second.content == file.content;
    // With old content A and new content B, a killed file holding A or B passes and one holding C
    // is damaged, unless the midway state has C.
    if (!old && !now && !between) findings.push_back({"damaged", path, "neither the old nor the new content"});
  }

  // Passes true because `killed` was read before any new start could repair the lists.
  const std::vector<Finding> works = checkListedWorks(before, after, killed, true);
  findings.insert(findings.end(), works.begin(), works.end());
  return findings;
}

std::vector<Finding> checkListedWorks(const DataState& before, const DataState& after, const DataState& killed,
                                      bool midAction) {
  std::vector<Finding> findings;
  for (const auto& [player, why] : killed.unreadableLists) {
    // A list that could not be read before the action is not blamed on the kill.
    if (before.unreadableLists.count(player) == 0)
      findings.push_back({"damaged", kUsers + player + "/userdata/projects.json", why});
  }
  for (const auto& [player, works] : before.listedWorks) {
    const auto later = after.listedWorks.find(player);
    const auto now = killed.listedWorks.find(player);
    for (int id : works) {
      // Only a work listed both before and after must still be there, so the one a removal takes
      // away is not reported as lost.
      const bool kept = later != after.listedWorks.end() && later->second.count(id) != 0;
      const bool listed = now != killed.listedWorks.end() && now->second.count(id) != 0;
      if (kept && !listed) findings.push_back({"lost", workFolder(player, id), "no longer listed"});
    }
  }
  // Every work listed is whole: its document and every picture it names.
  for (const auto& [player, works] : killed.listedWorks) {
    const auto later = after.listedWorks.find(player);
    for (int id : works) {
      const std::string folder = workFolder(player, id);
      const auto document = killed.files.find(folder + "project.json");
      if (document == killed.files.end()) {
        // A removal moves the folder away before it drops the entry: killed
        // between the two, the entry names no folder at all. Anything left of
        // the folder is a work broken in place.
        const bool removed = later == after.listedWorks.end() || later->second.count(id) == 0;
        // The paths are sorted and the folder ends in a slash, so the first path not below it is
        // inside the folder if anything is. Any file left there makes `folderGone` false.
        const auto inside = killed.files.lower_bound(folder);
        const bool folderGone = inside == killed.files.end() || inside->first.rfind(folder, 0) != 0;
        if (midAction && removed && folderGone) continue;
        findings.push_back({"broken", folder, "listed, without its project.json"});
        continue;
      }
      if (!document->second.whole) {
        findings.push_back({"broken", folder, "listed, its project.json " + document->second.problem});
        continue;
      }
      // The content is the normalised document, whose image ids are unchanged by dropping the time
      // members.
      for (const std::string& picture : namedPictures(document->second.content)) {
        const auto file = killed.files.find(folder + picture);
        if (file == killed.files.end()) {
          findings.push_back({"broken", folder + picture, "listed work without this picture"});
        } else if (!file->second.whole) {
          findings.push_back({"broken", folder + picture, "listed work, " + file->second.problem});
        }
      }
    }
  }
  return findings;
}

// Works from paths alone, so a work counts as touched even when no list names it.
std::map<std::string, std::set<int>> touchedWorks(const DataState& before, const DataState& now) {
  std::map<std::string, std::set<int>> touched;
  std::set<std::string> paths;
  for (const DataState* state : {&before, &now}) {
    for (const auto& [path, file] : state->files) paths.insert(path);
  }
  for (const std::string& path : paths) {
    if (path.rfind(kUsers, 0) != 0) continue;
    const size_t player = path.find('/', kUsers.size());
    const std::string marker = "/userdata/projects/project";
    // Tests for the marker exactly after the player's name. "/userdata/projects.json" does not
    // match, so a change to the list alone touches no work.
    if (player == std::string::npos || path.compare(player, marker.size(), marker) != 0) continue;
    // atoi stops at the slash: "project20000003/project.json" gives 20000003.
    const int id = std::atoi(path.c_str() + player + marker.size());
    if (id < kFirstOwnWork) continue;
    const auto b = before.files.find(path);
    const auto n = now.files.find(path);
    // Wholeness is compared besides the content, because a database has no content recorded. A
    // file missing from either state counts as a difference.
    const bool same = b != before.files.end() && n != now.files.end() && b->second.content == n->second.content &&
                      b->second.whole == n->second.whole;
    if (!same) touched[path.substr(kUsers.size(), player - kUsers.size())].insert(id);
  }
  return touched;
}

}  // namespace killtest
