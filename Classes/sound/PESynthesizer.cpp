#include "sound/PESynthesizer.h"

#include "script/PEValue.h"

namespace {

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
