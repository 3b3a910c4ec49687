#include "sound/PESynthesizer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "script/PEValue.h"
#include "utils/PELog.h"

namespace {

using NoteKey = std::tuple<std::string, int, float>;

std::set<NoteKey>& renderedNotes() {
  static auto* notes = new std::set<NoteKey>();
  return *notes;
}

std::set<std::string>& renderedDrums() {
  static auto* drums = new std::set<std::string>();
  return *drums;
}

NoteKey noteKey(const std::string& instrument, float note, float seconds) {
  return {instrument, std::clamp(static_cast<int>(std::lround(note)), 12, 120), seconds};
}

std::string nameOf(const PEValue* value, const std::set<std::string>& known) {
  if (value == nullptr) return "";
  const std::string& text = value->getText();
  if (known.count(text) > 0) return text;
  const picojson::value& json = value->getJson();
  if (json.is<std::string>()) return json.get<std::string>();
  return text;
}

}  // namespace

const std::set<std::string>& PESynthesizer::getInstrumentNames() {
  static const std::set<std::string> names = {
      "01-piano", "02-organ",      "03-guitar",     "04-electric-guitar", "05-bass",
      "06-cello", "07-trombone",   "08-clarinet",   "09-saxophone",       "10-flute",
      "11-choir", "12-vibraphone", "13-steel-drum", "14-marimba",
  };
  return names;
}

const std::set<std::string>& PESynthesizer::getDrumNames() {
  static const std::set<std::string> names = {
      "01-snare",         "02-bass-drum",  "03-side-stick", "04-crash-cymbal", "05-open-hi-hat",
      "06-closed-hi-hat", "07-tambourine", "08-hand-clap",  "09-claves",       "10-wood-block",
      "11-cowbell",       "12-triangle",   "13-bongo",      "14-conga",        "15-cabasa",
      "16-guiro",         "17-vibraslap",  "18-cuica",      "19-taiko-don",    "20-taiko-ka",
  };
  return names;
}

const std::string& PESynthesizer::getDefaultInstrument() {
  static const std::string name = "01-piano";
  return name;
}

std::string PESynthesizer::instrumentNameOf(const PEValue* value) {
  return nameOf(value, getInstrumentNames());
}

std::string PESynthesizer::drumNameOf(const PEValue* value) { return nameOf(value, getDrumNames()); }

bool PESynthesizer::isNoteRendered(const std::string& instrument, float note, float seconds) {
  return renderedNotes().count(noteKey(instrument, note, seconds)) > 0;
}

bool PESynthesizer::isDrumRendered(const std::string& drum) { return renderedDrums().count(drum) > 0; }

void PESynthesizer::markNoteRendered(const std::string& instrument, float note, float seconds) {
  renderedNotes().insert(noteKey(instrument, note, seconds));
}

void PESynthesizer::markDrumRendered(const std::string& drum) { renderedDrums().insert(drum); }

void PESynthesizer::clearRenderedCache() {
  renderedNotes().clear();
  renderedDrums().clear();
}

PESynthesizer* PESynthesizer::getInstance() {
  static auto* synthesizer = new PESynthesizer();
  return synthesizer;
}

void PESynthesizer::setTempo(float bpm) {
  tempo = std::clamp(bpm, 20.0f, 500.0f);
  tickLength = 60.0f / tempo * 1000.0f * 0.03125f;
}

void PESynthesizer::start() {
  if (!useMusicThread || _sequencerRunning) return;
  PELog("PESynthesizer::start");
  _sequencerRunning = true;
  ++_sequencerStartCount;
}

void PESynthesizer::stop() {
  tempo = 120.0f;
  tickLength = 15.625f;
  if (!useMusicThread || !_sequencerRunning) return;
  PELog("PESynthesizer::stop");
  _sequencerRunning = false;
  musicContextSwitchTime = 0.03f;
}
