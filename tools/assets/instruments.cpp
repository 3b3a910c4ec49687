// Writes the synthesizer's instrument samples: one WAV per recorded note,
// 16-bit mono at 22050 Hz, 3.5 seconds, sounding from the first sample.
//
// Every instrument is a sum of STK sine oscillators (harmonics with their own
// levels and decay rates) under a short attack, with optional vibrato and a
// little inharmonic stretch for the bells and bars. Only arithmetic and STK's
// sine table are used, so two runs write the same bytes.
//
// Usage: instruments <output folder>   (the folder "instruments" is made in it)
#include <stk/FileWvOut.h>
#include <stk/SineWave.h>
#include <stk/Stk.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 22050.0;
constexpr double kSeconds = 3.5;
constexpr double kPeak = 0.5;

struct Partial {
  double ratio;  // frequency as a multiple of the fundamental
  double level;
  double decay;  // per second, exponential
};

struct Voice {
  const char* key;
  std::vector<int> notes;
  std::vector<Partial> partials;
  double attack;         // seconds
  double vibratoDepth;   // fraction of the frequency
  double vibratoRate;    // Hz
};

const std::vector<Voice>& voices() {
  static const std::vector<Voice> table = {
      {"01-piano", {12, 24, 36, 48, 60, 72, 84, 96, 108},
       {{1, 1.0, 1.2}, {2, 0.5, 1.8}, {3, 0.25, 2.6}, {4, 0.12, 3.4}, {5, 0.06, 4.0}}, 0.004, 0, 0},
      {"02-organ", {60}, {{1, 1.0, 0}, {2, 0.6, 0}, {3, 0.3, 0}, {4, 0.2, 0}, {8, 0.1, 0}}, 0.01, 0, 0},
      {"03-guitar", {60}, {{1, 1.0, 1.5}, {2, 0.7, 2.2}, {3, 0.4, 3.0}, {4, 0.2, 4.0}, {6, 0.08, 5.0}}, 0.003, 0, 0},
      {"04-electric-guitar", {60},
       {{1, 1.0, 0.4}, {2, 0.8, 0.5}, {3, 0.7, 0.6}, {4, 0.5, 0.7}, {5, 0.4, 0.8}, {7, 0.2, 1.0}}, 0.003, 0.004,
       5.5},
      {"05-bass", {36, 48}, {{1, 1.0, 0.9}, {2, 0.45, 1.4}, {3, 0.15, 2.0}}, 0.005, 0, 0},
      {"06-cello", {36, 48, 60}, {{1, 1.0, 0}, {2, 0.7, 0}, {3, 0.5, 0}, {4, 0.3, 0}, {5, 0.2, 0}}, 0.06, 0.006,
       5.0},
      {"07-trombone", {36, 48, 60}, {{1, 1.0, 0}, {2, 0.9, 0}, {3, 0.6, 0}, {4, 0.4, 0}, {5, 0.25, 0}}, 0.03, 0.003,
       4.5},
      {"08-clarinet", {48, 60}, {{1, 1.0, 0}, {3, 0.5, 0}, {5, 0.25, 0}, {7, 0.12, 0}}, 0.03, 0.003, 5.0},
      {"09-saxophone", {36, 60, 84}, {{1, 1.0, 0}, {2, 0.6, 0}, {3, 0.5, 0}, {4, 0.3, 0}, {6, 0.15, 0}}, 0.03,
       0.005, 5.2},
      {"10-flute", {60, 72}, {{1, 1.0, 0}, {2, 0.25, 0}, {3, 0.08, 0}}, 0.04, 0.006, 5.0},
      {"11-choir", {48, 60, 72}, {{1, 1.0, 0}, {1.003, 0.8, 0}, {2, 0.35, 0}, {3, 0.2, 0}, {4, 0.1, 0}}, 0.12,
       0.008, 4.8},
      {"12-vibraphone", {60, 72}, {{1, 1.0, 0.6}, {4, 0.25, 2.5}, {10, 0.06, 5.0}}, 0.002, 0.05, 5.5},
      {"13-steel-drum", {60}, {{1, 1.0, 0.9}, {2, 0.6, 1.3}, {3.01, 0.3, 2.0}, {5.2, 0.1, 3.5}}, 0.002, 0, 0},
      {"14-marimba", {60}, {{1, 1.0, 2.2}, {3.93, 0.35, 6.0}, {9.2, 0.08, 10.0}}, 0.002, 0, 0},
  };
  return table;
}

double frequencyOf(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::vector<double> render(const Voice& voice, int note) {
  const long count = static_cast<long>(kSeconds * kRate);
  const double base = frequencyOf(note);
  std::vector<stk::SineWave> oscillators(voice.partials.size());
  stk::SineWave vibrato;
  vibrato.setFrequency(voice.vibratoRate > 0 ? voice.vibratoRate : 1.0);
  std::vector<double> out(static_cast<size_t>(count));
  for (long i = 0; i < count; ++i) {
    const double t = i / kRate;
    const double wobble = 1.0 + voice.vibratoDepth * vibrato.tick() * std::min(1.0, t / 0.3);
    double sum = 0;
    for (size_t k = 0; k < voice.partials.size(); ++k) {
      const Partial& partial = voice.partials[k];
      const double hz = base * partial.ratio * wobble;
      // Partials above the Nyquist frequency would fold back as noise.
      if (hz >= kRate * 0.45) continue;
      oscillators[k].setFrequency(hz);
      sum += partial.level * std::exp(-partial.decay * t) * oscillators[k].tick();
    }
    out[static_cast<size_t>(i)] = sum * std::min(1.0, t / voice.attack);
  }
  double loudest = 1e-9;
  for (double value : out) loudest = std::max(loudest, std::fabs(value));
  for (double& value : out) value *= kPeak / loudest;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: instruments <output folder>\n");
    return 2;
  }
  stk::Stk::setSampleRate(kRate);
  stk::Stk::showWarnings(false);
  try {
    for (const Voice& voice : voices()) {
      const std::string folder = std::string(argv[1]) + "/instruments/" + voice.key;
      std::filesystem::create_directories(folder);
      for (int note : voice.notes) {
        stk::FileWvOut writer(folder + "/" + std::to_string(note) + ".wav", 1, stk::FileWrite::FILE_WAV,
                              stk::Stk::STK_SINT16);
        for (double value : render(voice, note)) writer.tick(value);
      }
    }
  } catch (stk::StkError& failure) {
    std::fprintf(stderr, "instruments: %s\n", failure.getMessage().c_str());
    return 1;
  }
  return 0;
}
