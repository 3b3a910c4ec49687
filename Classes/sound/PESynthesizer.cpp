/*
 * Renders instrument notes into WAV files, keeps them on disk by instrument, pitch and length, and
 * plays them and the bundled drum sounds in time. A play call resolves the name, finds or renders
 * the file, has it preloaded on the main thread and queues a job. The sequencer thread releases
 * queued jobs on a grid of ticks set by the tempo and posts them to the main thread. The note
 * cache is shared by the whole process under one recursive lock, while each synthesizer guards its
 * queue with its own mutex.
 */
#include "sound/PESynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "platform/NoteRendering.h"
#include "platform/Platform.h"
#include "script/PEValue.h"
#include "sound/PEAudio.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"

namespace {

// Used both to set up the renderer and to turn seconds into frames, so the two must agree.
constexpr double kSampleRate = 22050.0;
// The pitch shifter's start-up: its first outputs are dropped so that every
// note starts on its attack.
constexpr long kLatency = 2049;

// The key is also the name of the instrument's sample folder, and it must begin with two digits
// and a hyphen, which findKey matches. The samples are the note numbers recorded, one "<note>.wav"
// each; getSampleNote needs the list ascending and not empty.
struct Instrument {
  const char* key;
  const char* label;
  float release;
  std::vector<float> samples;
};

const std::vector<Instrument>& instrumentTable() {
  static const std::vector<Instrument> table = {
      {"01-piano", N_(" 1. Piano"), 0.5f, {12, 24, 36, 48, 60, 72, 84, 96, 108}},
      {"02-organ", N_(" 2. Organ"), 0.5f, {60}},
      {"03-guitar", N_(" 3. Guitar"), 0.5f, {60}},
      {"04-electric-guitar", N_(" 4. Electric Guitar"), 0.5f, {60}},
      {"05-bass", N_(" 5. Bass"), 0.25f, {36, 48}},
      {"06-cello", N_(" 6. Cello"), 0.1f, {36, 48, 60}},
      {"07-trombone", N_(" 7. Trombone"), 0.01f, {36, 48, 60}},
      {"08-clarinet", N_(" 8. Clarinet"), 0.01f, {48, 60}},
      {"09-saxophone", N_(" 9. Saxophone"), 0.01f, {36, 60, 84}},
      {"10-flute", N_("10. Flute"), 0.01f, {60, 72}},
      {"11-choir", N_("11. Choir"), 0.25f, {48, 60, 72}},
      {"12-vibraphone", N_("12. Vibraphone"), 0.5f, {60, 72}},
      {"13-steel-drum", N_("13. Steel Drum"), 0.5f, {60}},
      {"14-marimba", N_("14. Marimba"), 0.01f, {60}},
  };
  return table;
}

struct Drum {
  const char* key;
  const char* label;
  // What the drum menu stores; the last one is a letter longer than its key
  // and reaches it through the number, as projects already hold it.
  const char* option;
};

const std::vector<Drum>& drumTable() {
  static const std::vector<Drum> table = {
      {"01-snare", N_(" 1. Snare Drum"), "01-snare"},
      {"02-bass-drum", N_(" 2. Bass Drum"), "02-bass-drum"},
      {"03-side-stick", N_(" 3. Side Stick"), "03-side-stick"},
      {"04-crash-cymbal", N_(" 4. Crash Cymbal"), "04-crash-cymbal"},
      {"05-open-hi-hat", N_(" 5. Open Hi Hat"), "05-open-hi-hat"},
      {"06-closed-hi-hat", N_(" 6. Closed Hi Hat"), "06-closed-hi-hat"},
      {"07-tambourine", N_(" 7. Tambourine"), "07-tambourine"},
      {"08-hand-clap", N_(" 8. Hand Clap"), "08-hand-clap"},
      {"09-claves", N_(" 9. Claves"), "09-claves"},
      {"10-wood-block", N_("10. Wood block"), "10-wood-block"},
      {"11-cowbell", N_("11. Cowbel"), "11-cowbell"},
      {"12-triangle", N_("12. Triangle"), "12-triangle"},
      {"13-bongo", N_("13. Bongo"), "13-bongo"},
      {"14-conga", N_("14. Conga"), "14-conga"},
      {"15-cabasa", N_("15. Cabasa"), "15-cabasa"},
      {"16-guiro", N_("16. Guiro"), "16-guiro"},
      {"17-vibraslap", N_("17. Vibraslap"), "17-vibraslap"},
      {"18-cuica", N_("18. Cuica"), "18-cuica"},
      {"19-taiko-don", N_("19. Taiko Don"), "19-taiko-don"},
      {"20-taiko-ka", N_("20. Taiko Ka"), "20-taiko-kak"},
  };
  return table;
}

// Matches the full key only and gives null for anything else; renderNote therefore resolves loose
// names with findInstrument first.
const Instrument* instrumentOf(const std::string& key) {
  for (const Instrument& each : instrumentTable()) {
    if (key == each.key) return &each;
  }
  return nullptr;
}

// Everything below is shared by every thread that renders and guarded by the
// cache lock, except the preloaded set, which only the main thread touches.
// Samples are the renderer's; each is closed by the renderer that opened it.
struct SampleCloser {
  void operator()(HalcyNoteSample* sample) const {
    platform::noteRendering().halcy_notes_close_sample(sample);
  }
};

// The lock is recursive because renderNote holds it while calling getNotePath, which takes it
// again.
struct Cache {
  std::recursive_mutex lock;
  std::set<std::string> instrumentKeys;
  std::set<std::string> drumKeys;
  std::string synthesizerRoot;
  std::string instrumentsRoot;
  // Relative, unlike the two roots: the drum sounds are looked up through FileUtils and not copied
  // to the support folder.
  std::string drumsFolder;
  // Open samples by file path. Erasing an entry closes its sample, so a pointer taken from here
  // may be used only while the lock is held.
  std::map<std::string, std::unique_ptr<HalcyNoteSample, SampleCloser>> readers;
  std::set<std::string> preloaded;
  std::vector<std::string> noteNames;
};

// Allocated once and never deleted, so it stays valid for a thread that is still rendering while
// the program's static objects are destroyed.
Cache& cache() {
  static auto* shared = new Cache();
  return *shared;
}

// Returns the pointer by reference, so that getInstance can fill it and destroyInstance can reset
// it.
PESynthesizer*& sharedSynthesizer() {
  static PESynthesizer* shared = nullptr;
  return shared;
}

const std::string kDefaultDrum = "01-snare";

// Tries the exact key, then the leading number, then the fallback. "3" becomes "03-" and finds
// "03-guitar"; "20-taiko-kak" is no key, but its 20 finds "20-taiko-ka". A word without digits
// reads as 0, which matches no key in either table, so it ends at the fallback.
std::string findKey(const std::string& name, const std::set<std::string>& keys, const std::string& fallback) {
  if (keys.count(name) > 0) return name;
  if (name.empty()) return fallback;
  // The limit keeps the number to two digits, so the prefix is three characters long, as the
  // comparison below expects. 150 becomes 99, which no key in the tables has.
  const long number = std::clamp(std::strtol(name.c_str(), nullptr, 10), 0L, 99L);
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%02ld-", number);
  for (const std::string& each : keys) {
    if (each.compare(0, 3, prefix) == 0) return each;
  }
  return fallback;
}

// A known key in the value's text wins over its JSON; otherwise a JSON string is taken, and then
// the text as it stands. The result may be empty or unknown, which findKey later settles with its
// fallback.
std::string nameOf(const PEValue* value, const std::set<std::string>& known) {
  if (value == nullptr) return "";
  const std::string& text = value->getText();
  if (known.count(text) > 0) return text;
  const picojson::value& json = value->getJson();
  if (json.is<std::string>()) return json.get<std::string>();
  return text;
}

// Not a number is handled first because std::clamp would pass it through; it plays as silence.
float volumeOf(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// The error_code form does not throw: a path that cannot be examined counts as absent, and so does
// a folder.
bool fileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Kept apart from initLocked because clearCache needs the roots even when nothing was set up
// before. As with the other functions named Locked, the caller holds the cache lock.
void initPathsLocked() {
  Cache& c = cache();
  c.synthesizerRoot = platform::getApplicationSupportPath("synthesizer");
  c.instrumentsRoot = platform::getApplicationSupportPath("instruments");
  c.drumsFolder = "drums";
}

// Filled key sets are the mark that set-up is done, so later calls return at once. Emptying either
// set makes the next call go through everything again.
void initLocked() {
  Cache& c = cache();
  if (!c.instrumentKeys.empty() && !c.drumKeys.empty()) return;
  platform::noteRendering().halcy_notes_set_up(kSampleRate);
  initPathsLocked();
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string shipped = files->getStringFromFile("instruments/version.txt");
  const std::string copied = files->getStringFromFile(c.instrumentsRoot + "/version.txt");
  // New samples make every rendered note stale.
  if (shipped != copied) {
    platform::removeFile(c.synthesizerRoot);
    platform::removeFile(c.instrumentsRoot);
  }
  platform::createDirectories(c.synthesizerRoot);
  // Removing the folder above is what triggers a fresh copy here; an unchanged version leaves the
  // copied samples in place.
  if (!platform::isDirectory(c.instrumentsRoot)) platform::copyResourceFile("instruments", c.instrumentsRoot, false);
  for (const Instrument& each : instrumentTable()) c.instrumentKeys.insert(each.key);
  for (const Drum& each : drumTable()) c.drumKeys.insert(each.key);
}

// Gives the one shared reader of a sample file, opening it on first use, or null when the renderer
// is not loaded or the file cannot be read. The cache keeps ownership; the caller must not close
// it.
HalcyNoteSample* openSampleLocked(const std::string& path) {
  Cache& c = cache();
  const platform::NoteRenderingFunctions& renderer = platform::noteRendering();
  if (!renderer.loaded) {
    PELog("PESynthesizer: cannot render notes: %s", renderer.error.c_str());
    return nullptr;
  }
  auto found = c.readers.find(path);
  if (found != c.readers.end()) {
    // The previous note left the reader part way through, so it goes back to the start before it
    // is used again.
    renderer.halcy_notes_rewind_sample(found->second.get());
    return found->second.get();
  }
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return nullptr;
  char message[256] = {};
  // The whole file is read at once and kept for every later note.
  HalcyNoteSample* opened = renderer.halcy_notes_open_sample(path.c_str(), static_cast<unsigned long>(size) + 1,
                                                             message, sizeof message);
  if (opened == nullptr) {
    PELog("PESynthesizer: cannot read %s: %s", path.c_str(), message);
    return nullptr;
  }
  c.readers[path].reset(opened);
  return opened;
}

// Writes the note into `temporary`; false when rendering or the disk failed.
bool writeNote(const std::string& temporary, HalcyNoteSample* sample, const std::string& key, float note,
               float sampleNote, float seconds) {
  char message[256] = {};
  const long frames = platform::noteRendering().halcy_notes_write(
      temporary.c_str(), sample, std::pow(2.0, (note - sampleNote) / 12.0), static_cast<long>(seconds * kSampleRate),
      kLatency, PESynthesizer::getReleaseTime(key), message, sizeof message);
  if (frames < 0) {
    PELog("PESynthesizer: cannot render %s: %s", temporary.c_str(), message);
    return false;
  }
  // STK does not report a full disk: a short file is a failed one.
  std::error_code error;
  const auto size = std::filesystem::file_size(temporary, error);
  // A 44-byte WAV header is followed by two bytes per frame, so 22050 frames must make a file of
  // 44144 bytes.
  return !error && size == 44u + 2u * static_cast<uintmax_t>(frames);
}

bool onMainThread() {
  return std::this_thread::get_id() == engine::Director::getInstance()->getMainThreadId();
}

}  // namespace

// ---- Tables and names ---------------------------------------------------------------

const std::set<std::string>& PESynthesizer::getInstrumentNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> keys;
    for (const Instrument& each : instrumentTable()) keys.insert(each.key);
    return keys;
  }();
  return names;
}

const std::set<std::string>& PESynthesizer::getDrumNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> keys;
    for (const Drum& each : drumTable()) keys.insert(each.key);
    return keys;
  }();
  return names;
}

const std::string& PESynthesizer::getDefaultInstrument() {
  static const std::string name = "01-piano";
  return name;
}

// The label comes back untranslated, or empty for an unknown key; menuValue passes its labels
// through tr itself.
std::string PESynthesizer::getInstrumentLabel(const std::string& key) {
  const Instrument* instrument = instrumentOf(key);
  return instrument ? instrument->label : "";
}

std::string PESynthesizer::getDrumLabel(const std::string& key) {
  for (const Drum& each : drumTable()) {
    if (key == each.key) return each.label;
  }
  return "";
}

std::string PESynthesizer::getInstrumentName(const PEValue* value) { return nameOf(value, getInstrumentNames()); }

std::string PESynthesizer::getDrumName(const PEValue* value) { return nameOf(value, getDrumNames()); }

std::string PESynthesizer::findInstrument(const std::string& name) {
  return findKey(name, getInstrumentNames(), getDefaultInstrument());
}

std::string PESynthesizer::findDrum(const std::string& name) { return findKey(name, getDrumNames(), kDefaultDrum); }

// Accepts a single value or an array. Null gives no notes, and a value that is not an array gives
// one. Array elements may be numbers or texts; other kinds are skipped, so the result can be
// shorter than the array.
std::vector<float> PESynthesizer::getNotes(const PEValue* value) {
  std::vector<float> notes;
  if (value == nullptr) return notes;
  const picojson::value& json = value->getJson();
  if (!json.is<picojson::array>()) {
    notes.push_back(static_cast<float>(value->getNumber()));
    return notes;
  }
  for (const picojson::value& element : json.get<picojson::array>()) {
    if (element.is<double>()) {
      notes.push_back(static_cast<float>(element.get<double>()));
    } else if (element.is<std::string>()) {
      // The text is read as a whole number: "60.7" gives 60, and a word gives 0, which clampNote
      // later raises to 12.
      notes.push_back(static_cast<float>(std::strtol(element.get<std::string>().c_str(), nullptr, 10)));
    }
  }
  return notes;
}

// renderNote and isNoteReady both pass notes through here, so they arrive at the same file for the
// same input. 59.6 becomes 60 and 130 becomes 120.
float PESynthesizer::clampNote(float note) {
  // Not a number has no pitch: the lowest note stands for it.
  if (std::isnan(note)) return 12.0f;
  return std::clamp(std::round(note), 12.0f, 120.0f);
}

float PESynthesizer::getSampleNote(const std::string& key, float note) {
  const Instrument* instrument = instrumentOf(key);
  if (instrument == nullptr) return 60.0f;
  // Searches from the highest sample down, so a note is normally shifted up from the nearest
  // sample below it. For the cello, 55 uses 48; 30 lies below every sample and uses the lowest,
  // 36, shifted down.
  for (auto it = instrument->samples.rbegin(); it != instrument->samples.rend(); ++it) {
    if (*it <= note) return *it;
  }
  return instrument->samples.front();
}

float PESynthesizer::getReleaseTime(const std::string& key) {
  const Instrument* instrument = instrumentOf(key);
  return instrument ? instrument->release : 0.01f;
}

// The list of names is read on first use and kept until forgetInit. While it is empty the plain
// number is returned, and the next call tries to read it again.
std::string PESynthesizer::getNoteName(float note) {
  const int number = std::isfinite(note) ? static_cast<int>(note) : 0;
  std::vector<std::string> names;
  {
    std::lock_guard<std::recursive_mutex> lock(cache().lock);
    if (cache().noteNames.empty()) {
      const picojson::value list = parseJson(engine::FileUtils::getInstance()->getStringFromFile("text/notes.json"));
      if (list.is<picojson::array>()) {
        for (const picojson::value& element : list.get<picojson::array>()) {
          if (!element.is<picojson::array>() && !element.is<picojson::object>()) {
            cache().noteNames.push_back(element.to_str());
          }
        }
      }
    }
    // A copy is taken so that translating and formatting run without the cache lock.
    names = cache().noteNames;
  }
  if (names.empty()) return std::to_string(number);
  const int count = static_cast<int>(names.size());
  // The remainder of a negative number is negative in C++, hence the second step: with twelve
  // names, -1 gives 11 and 61 gives 1.
  const int index = ((number % count) + count) % count;
  return I18N::format(tr(names[static_cast<size_t>(index)]).c_str(), number);
}

// ---- Input templates ---------------------------------------------------------------

namespace {

// A menu value: the translated label of each row shows, the row's name is stored.
PEValue* menuValue(const std::string& placeholder, const std::string& chosen,
                   const std::vector<std::pair<const char*, const char*>>& rows) {
  PEValue::Options options;
  // Options are keyed by the translated label, while the stored name stays the same in every
  // language.
  for (const auto& [label, name] : rows) options[tr(label)] = picojson::value(std::string(name));
  PEValue* value = PEValue::create();
  value->setInputType(PEInputType::SELECT);
  value->setPlaceholder(tr(placeholder));
  value->setOptions(options);
  value->setText(chosen);
  return value;
}

}  // namespace

PEValue* PESynthesizer::createNoteValue() {
  PEValue* value = PEValue::create();
  value->setInputType(PEInputType::NOTE);
  value->setPlaceholder(tr("Note"));
  value->setNumber(60);
  return value;
}

PEValue* PESynthesizer::createInstrumentValue() {
  std::vector<std::pair<const char*, const char*>> rows;
  for (const Instrument& each : instrumentTable()) rows.emplace_back(each.label, each.key);
  return menuValue(N_("Instrument"), getDefaultInstrument(), rows);
}

PEValue* PESynthesizer::createDrumValue() {
  std::vector<std::pair<const char*, const char*>> rows;
  // Stores the option and not the key; the two differ for the last drum, and findDrum brings that
  // one back to its key.
  for (const Drum& each : drumTable()) rows.emplace_back(each.label, each.option);
  return menuValue(N_("Drum"), kDefaultDrum, rows);
}

// ---- The note cache ----------------------------------------------------------------

void PESynthesizer::init() {
  std::lock_guard<std::recursive_mutex> lock(cache().lock);
  initLocked();
}

bool PESynthesizer::isReady() {
  std::lock_guard<std::recursive_mutex> lock(cache().lock);
  return !cache().instrumentKeys.empty() && !cache().drumKeys.empty();
}

// Makes the next use run the set-up again and read the note names anew. The files on disk stay,
// and so does the list of preloaded sounds.
void PESynthesizer::forgetInit() {
  std::lock_guard<std::recursive_mutex> lock(cache().lock);
  cache().readers.clear();
  cache().instrumentKeys.clear();
  cache().drumKeys.clear();
  cache().noteNames.clear();
}

void PESynthesizer::clearCache() {
  std::lock_guard<std::recursive_mutex> lock(cache().lock);
  Cache& c = cache();
  // The roots are still empty if nothing was set up before, and the removals below need them.
  initPathsLocked();
  c.readers.clear();
  platform::removeFile(c.synthesizerRoot);
  platform::removeFile(c.instrumentsRoot);
  // Without emptying the key sets, initLocked would return at once and the removed folders would
  // not be made again.
  c.instrumentKeys.clear();
  c.drumKeys.clear();
  initLocked();
}

// Takes no lock, because the preloaded set belongs to the main thread; call it only from there.
void PESynthesizer::uncacheSounds() {
  for (const std::string& path : cache().preloaded) PEAudio::uncacheEffect(path);
  cache().preloaded.clear();
}

// For "1", note 60 and half a second the path ends in "01-piano/60/0.50.wav". The length is
// rounded to two decimals, so 0.501 and 0.504 seconds share one file. The note is cut to a whole
// number, and callers therefore pass it through clampNote first. The folder is made only on
// request, so a mere lookup leaves no empty folders for notes.
std::string PESynthesizer::getNotePath(const std::string& name, bool createFolder, float note, float seconds) {
  std::lock_guard<std::recursive_mutex> lock(cache().lock);
  initLocked();
  std::string path = cache().synthesizerRoot + "/" + findInstrument(name) + "/" +
                     std::to_string(static_cast<int>(note)) + "/";
  if (createFolder) platform::createDirectories(path);
  char length[32];
  std::snprintf(length, sizeof length, "%.2f", static_cast<double>(seconds));
  return path + length + ".wav";
}

std::string PESynthesizer::getDrumPath(const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(cache().lock);
  initLocked();
  return cache().drumsFolder + "/" + findDrum(name) + ".m4a";
}

// Returns the path of the finished note, rendering it only when the file is missing, or an empty
// text on failure, which scheduleSound ignores. The work is done on the calling thread, so the
// first request for a note takes as long as its rendering.
std::string PESynthesizer::renderNote(const std::string& name, float note, float seconds) {
  note = clampNote(note);
  std::string path;
  {
    // The test for the file and the render share one hold of the lock, so two
    // threads never render one note at once or share a reader.
    std::lock_guard<std::recursive_mutex> lock(cache().lock);
    initLocked();
    path = getNotePath(name, true, note, seconds);
    if (!fileExists(path)) {
      const std::string key = findInstrument(name);
      const float sampleNote = getSampleNote(key, note);
      const std::string samplePath =
          cache().instrumentsRoot + "/" + key + "/" + std::to_string(static_cast<int>(sampleNote)) + ".wav";
      HalcyNoteSample* reader = openSampleLocked(samplePath);
      if (reader == nullptr) return "";
      // A note cut off by a crash or a full disk never takes the cache's name.
      const std::string temporary = path + ".part";
      // The length is tested before writeNote converts it to frames; a negative, infinite or
      // undefined one ends as a failure.
      const bool written =
          std::isfinite(seconds) && seconds >= 0.0f && writeNote(temporary, reader, key, note, sampleNote, seconds);
      std::error_code error;
      // The comma runs the rename and then tests its error, but only if the note was written.
      // Either failure removes the partial file, so a later call starts afresh.
      if (!written || (std::filesystem::rename(temporary, path, error), error)) {
        std::filesystem::remove(temporary, error);
        return "";
      }
    }
  }
  // Done after the lock is released, so other threads can render while the main thread loads the
  // sound. From another thread this is only posted, and the path may be returned before the sound
  // is loaded.
  preloadSound(path);
  return path;
}

// Ready means handed to the preloader, not merely present on disk. It reads the preloaded set and
// so belongs on the main thread.
bool PESynthesizer::isNoteReady(const std::string& name, float note, float seconds) {
  return cache().preloaded.count(getNotePath(name, false, clampNote(note), seconds)) > 0;
}

// Drums are not rendered: the bundled file is checked and preloaded, and a missing one gives an
// empty path.
std::string PESynthesizer::prepareDrum(const std::string& name) {
  const std::string path = getDrumPath(name);
  if (!engine::FileUtils::getInstance()->isFileExist(path)) return "";
  preloadSound(path);
  return path;
}

bool PESynthesizer::isDrumReady(const std::string& name) { return cache().preloaded.count(getDrumPath(name)) > 0; }

// Rendering ahead of time leaves playNotes only the files to find, so a chord is less likely to be
// spread over several ticks.
void PESynthesizer::prepareNotes(const std::string& name, const PEValue* notes, float seconds) {
  for (float note : getNotes(notes)) renderNote(name, note, seconds);
}

void PESynthesizer::prepareDrumValue(const PEValue* value) { prepareDrum(getDrumName(value)); }

void PESynthesizer::preloadSound(const std::string& path) {
  // The path is captured by value because the function may run after the caller has returned.
  auto preload = [path] {
    // insert reports whether the path is new, so a sound is preloaded once until uncacheSounds
    // empties the set.
    if (cache().preloaded.insert(path).second) PEAudio::preloadEffect(path);
  };
  if (onMainThread()) {
    preload();
  } else {
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(preload);
  }
}

// ---- The shared synthesizer and its sequencer ------------------------------------------

PESynthesizer* PESynthesizer::getInstance() {
  PESynthesizer*& shared = sharedSynthesizer();
  // The reference it is made with is the one the shared pointer keeps.
  if (shared == nullptr) shared = new PESynthesizer();
  return shared;
}

// The new object is autoreleased: a caller that wants to keep it must retain it.
PESynthesizer* PESynthesizer::create() {
  auto* synthesizer = new PESynthesizer();
  synthesizer->autorelease();
  return synthesizer;
}

void PESynthesizer::destroyInstance() {
  PESynthesizer*& shared = sharedSynthesizer();
  // Stopping comes first, so the sequencer thread has ended before the readers and sounds are
  // dropped.
  if (shared) shared->stop();
  {
    std::lock_guard<std::recursive_mutex> lock(cache().lock);
    cache().readers.clear();
  }
  uncacheSounds();
  if (shared) shared->release();
  shared = nullptr;
}

// The thread runs on this object, so it must be joined before the members go. Jobs already posted
// share the run counter and do not need the object to find that their run has ended.
PESynthesizer::~PESynthesizer() {
  useMusicThread = false;
  stop();
}

void PESynthesizer::setTempo(float bpm) {
  tempo = std::isnan(bpm) ? 500.0f : std::clamp(bpm, 20.0f, 500.0f);
  // A tick is a thirty-second of a beat: at 120 beats a minute a beat lasts 500 ms and a tick
  // 15.625 ms. The limits keep ticks between 3.75 and 93.75 ms.
  tickLength = 60.0f / tempo * 1000.0f * 0.03125f;
  std::lock_guard<std::mutex> lock(_jobsMutex);
  // The sequencer thread reads this copy under the mutex. Jobs already queued hold their due times
  // in milliseconds, so a new tempo does not move them.
  _tickMs = tickLength;
}

// In milliseconds. start, schedule and the sequencer call it while holding the jobs mutex, so a
// clock that is set here must not call back into methods that lock it.
double PESynthesizer::now() const {
  if (_clock) return _clock();
  using Milliseconds = std::chrono::duration<double, std::milli>;
  return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PESynthesizer::start() {
  if (!useMusicThread) return;
  {
    std::lock_guard<std::mutex> lock(_jobsMutex);
    // A second start during a run changes nothing: the queue, the start time and the thread are
    // kept.
    if (_running) return;
    // Jobs left from the last run belong to scripts that Stop ended.
    _jobs.clear();
    _startTime = now();
    _tickMs = tickLength;
    _running = true;
  }
  // A thread that saw the last stop has ended by now: stop joined it.
  PELog("PESynthesizer::start");
  ++_sequencerStartCount;
  _thread = std::thread(&PESynthesizer::runSequencer, this);
}

// Ends the run and puts tempo and tick length back to their defaults, even when no thread is
// running. It must not be called from the sequencer thread, which would then wait for itself.
void PESynthesizer::stop() {
  tempo = 120.0f;
  tickLength = 15.625f;
  bool wasRunning = false;
  {
    std::lock_guard<std::mutex> lock(_jobsMutex);
    _tickMs = tickLength;
    wasRunning = _running;
    _running = false;
    _startTime = 0.0;
  }
  // Jobs posted but not yet run on the main thread belong to the ended run.
  _run->fetch_add(1);
  if (wasRunning) {
    PELog("PESynthesizer::stop");
    musicContextSwitchTime = 0.03f;
  }
  // The mutex is free by now, as the thread needs it to wake and see that the run is over. Waiting
  // on the main thread cannot block it, because the sequencer posts jobs there without waiting for
  // them.
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

bool PESynthesizer::isSequencerRunning() const {
  std::lock_guard<std::mutex> lock(_jobsMutex);
  return _running;
}

// Holds the mutex except while it sleeps, so jobs can be added only between passes. Each pass
// moves the due jobs out, posts them, and sleeps once nothing is due.
void PESynthesizer::runSequencer() {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  std::unique_lock<std::mutex> lock(_jobsMutex);
  while (_running) {
    const double elapsed = now() - _startTime;
    std::vector<Job> due;
    // Walks the list in the order jobs were added, so jobs found due in the same pass are posted
    // in that order, whatever their exact due times.
    for (auto it = _jobs.begin(); it != _jobs.end();) {
      if (it->due <= elapsed) {
        due.push_back(std::move(it->job));
        it = _jobs.erase(it);
      } else {
        ++it;
      }
    }
    if (!due.empty()) {
      // Jobs touch scripts and sounds: they run on the main thread, unless a
      // stop came between posting and running.
      const std::shared_ptr<std::atomic<uint64_t>> run = _run;
      const uint64_t current = run->load();
      for (Job& job : due) {
        scheduler->performFunctionInEngineThread([run, current, job = std::move(job)] {
          if (run->load() == current) job();
        });
      }
      _jobsPostedCount += due.size();
      _jobsPosted.notify_all();
      // Posting took time, so the run state and the clock are checked again before sleeping.
      continue;
    }
    // Sleeps to the next tick; a stop or a moved clock wakes it earlier.
    const double next = (std::floor(elapsed / _tickMs) + 1.0) * _tickMs;
    const double wait = std::clamp(next - elapsed, 0.1, _tickMs);
    _wake.wait_for(lock, std::chrono::duration<double, std::milli>(wait));
  }
  lock.unlock();
  PELog("PESynthesizer::stopped");
  platform::onBackgroundThreadEnd();
}

// Queues a job on the tick grid. Without the music thread the job runs at once on the calling
// thread and the delay is ignored.
void PESynthesizer::schedule(Job job, float delaySeconds) {
  if (!job) return;
  if (!useMusicThread) {
    job();
    return;
  }
  std::lock_guard<std::mutex> lock(_jobsMutex);
  // Before the sequencer starts, elapsed time counts from 0; the job then waits
  // in the list until a start drops it.
  const double elapsed = _running ? now() - _startTime : 0.0;
  // The extra tick puts the job at least half a tick ahead for any delay of 0 or more. With no
  // delay, 40 ms after the start is 2.56 ticks, which rounds to 3 and becomes 4, due at 62.5 ms.
  // Calls close together usually share a tick and sound together. No wake-up is needed, as the
  // thread looks at the list on every tick.
  const double ticks = std::round((static_cast<double>(delaySeconds) * 1000.0 + elapsed) / _tickMs) + 1.0;
  _jobs.push_back({ticks * _tickMs, std::move(job)});
}

// Due times are milliseconds since the start of the run, in the order the jobs were added and not
// sorted.
std::vector<double> PESynthesizer::getQueuedDueTimes() const {
  std::lock_guard<std::mutex> lock(_jobsMutex);
  std::vector<double> times;
  for (const QueuedJob& entry : _jobs) times.push_back(entry.due);
  return times;
}

// Counts jobs posted to the main thread, whether or not they have run there. A start or stop does
// not reset it.
uint64_t PESynthesizer::getSequencerJobCount() const {
  std::lock_guard<std::mutex> lock(_jobsMutex);
  return _jobsPostedCount;
}

// Returns false if the count is not reached in time. The main thread may wait here too, since
// posting does not depend on the jobs being run.
bool PESynthesizer::waitForSequencerJobs(uint64_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(_jobsMutex);
  return _jobsPosted.wait_for(lock, timeout, [&] { return _jobsPostedCount >= count; });
}

// An empty function brings back the steady clock. The start time of a current run is not adjusted,
// so the new clock should continue from the same origin.
void PESynthesizer::setClock(std::function<double()> milliseconds) {
  std::lock_guard<std::mutex> lock(_jobsMutex);
  _clock = std::move(milliseconds);
}

// Makes the sequencer compare the clock with its due times at once, which is useful after a clock
// set with setClock has moved.
void PESynthesizer::wakeSequencer() { _wake.notify_all(); }

void PESynthesizer::scheduleSound(const std::string& path, float volume) {
  // An empty path means that the note or drum could not be prepared; nothing is queued for it.
  if (path.empty()) return;
  const float level = volumeOf(volume);
  // The job holds its own copy of path and level, so it depends on neither the caller nor this
  // object when it runs. Even with no delay it waits for a tick.
  schedule([path, level] { PEAudio::playEffect(path, false, level); }, 0.0f);
}

void PESynthesizer::playNote(const std::string& instrument, float note, float seconds, float volume) {
  scheduleSound(renderNote(instrument, note, seconds), volume);
}

void PESynthesizer::playNotes(const std::string& instrument, const PEValue* notes, float seconds, float volume) {
  // Each note is rendered, if need be, before the next is queued, so a slow first rendering can
  // push the later notes of a chord to a later tick.
  for (float note : getNotes(notes)) playNote(instrument, note, seconds, volume);
}

void PESynthesizer::playDrum(const std::string& drum, float volume) { scheduleSound(prepareDrum(drum), volume); }

void PESynthesizer::playDrumValue(const PEValue* drum, float volume) { playDrum(getDrumName(drum), volume); }
