// The note renderer's module: STK reads the sample, shifts its pitch and writes
// the note. Nothing may leave by an exception: the callers are C.
#include "platform/NoteRendering.h"

#include <stk/Envelope.h>
#include <stk/FileWvIn.h>
#include <stk/FileWvOut.h>
#include <stk/LentPitShift.h>
#include <stk/Stk.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <string>

struct HalcyNoteSample {
  std::unique_ptr<stk::FileWvIn> reader;
};

namespace {

void tell(char* message, size_t messageSize, const std::string& text) {
  if (message != nullptr && messageSize > 0) std::snprintf(message, messageSize, "%s", text.c_str());
}

// STK's pitch shifter has two faults of memory, mended here without changing
// its sound. After a search that found no period it compares the tracking
// function one entry past its end: the arrays get that entry, holding an
// infinity so the comparison fails as for any value no period could have. And
// it frees its arrays with a plain delete though they come from new[]: this
// frees them as they were made and leaves null pointers to the base.
class PitchShifter : public stk::LentPitShift {
 public:
  PitchShifter(stk::StkFloat periodRatio, int maximumPeriod) : stk::LentPitShift(periodRatio, maximumPeriod) {
    grow(dt, 0.0);
    grow(cumDt, 0.0);
    grow(dpt, std::numeric_limits<stk::StkFloat>::infinity());
  }
  PitchShifter(const PitchShifter&) = delete;
  PitchShifter& operator=(const PitchShifter&) = delete;
  ~PitchShifter() override {
    for (stk::StkFloat** array : {&window, &dt, &dpt, &cumDt}) {
      delete[] * array;
      *array = nullptr;
    }
  }

 private:
  void grow(stk::StkFloat*& array, stk::StkFloat last) {
    auto* grown = new stk::StkFloat[tMax_ + 2];
    std::copy(array, array + tMax_ + 1, grown);
    grown[tMax_ + 1] = last;
    delete[] array;
    array = grown;
  }
};

}  // namespace

extern "C" {

void halcy_notes_set_up(double sampleRate) {
  stk::Stk::setSampleRate(sampleRate);
  stk::Stk::showWarnings(false);
  stk::Stk::printErrors(false);
}

HalcyNoteSample* halcy_notes_open_sample(const char* path, unsigned long bufferFrames, char* message,
                                         size_t messageSize) {
  try {
    auto sample = std::make_unique<HalcyNoteSample>();
    sample->reader = std::make_unique<stk::FileWvIn>(path, false, false, bufferFrames, 1024, true);
    return sample.release();
  } catch (stk::StkError& failure) {
    tell(message, messageSize, failure.getMessage());
  } catch (std::exception& failure) {
    tell(message, messageSize, failure.what());
  }
  return nullptr;
}

void halcy_notes_rewind_sample(HalcyNoteSample* sample) {
  if (sample != nullptr) sample->reader->reset();
}

void halcy_notes_close_sample(HalcyNoteSample* sample) { delete sample; }

long halcy_notes_write(const char* path, HalcyNoteSample* sample, double shift, long sustainFrames,
                       long latencyFrames, double releaseSeconds, char* message, size_t messageSize) {
  if (sample == nullptr) return -1;
  stk::FileWvIn& reader = *sample->reader;
  long frames = 0;
  try {
    stk::FileWvOut writer(path, 1, stk::FileWrite::FILE_WAV, stk::Stk::STK_SINT16, 1024);
    PitchShifter shifter(1.0, 512);
    shifter.setShift(shift);
    for (long i = 0; i < sustainFrames + latencyFrames - 1; ++i) {
      const stk::StkFloat y = shifter.tick(reader.tick());
      if (i >= latencyFrames) {
        writer.tick(y);
        ++frames;
      }
    }
    stk::Envelope envelope;
    envelope.setValue(1.0);
    envelope.setTarget(0.0);
    envelope.setTime(releaseSeconds);
    const long releaseFrames = static_cast<long>(releaseSeconds * stk::Stk::sampleRate());
    for (long i = 0; i < releaseFrames; ++i) {
      const stk::StkFloat y = shifter.tick(reader.tick());
      writer.tick(y * envelope.tick());
      ++frames;
    }
  } catch (stk::StkError& failure) {
    tell(message, messageSize, failure.getMessage());
    return -1;
  } catch (std::exception& failure) {
    tell(message, messageSize, failure.what());
    return -1;
  }
  return frames;
}

}  // extern "C"
