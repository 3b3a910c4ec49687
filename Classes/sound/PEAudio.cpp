#include "sound/PEAudio.h"

namespace {

std::vector<PEAudio::EffectRequest>& requests() {
  static std::vector<PEAudio::EffectRequest> list;
  return list;
}

}  // namespace

int PEAudio::playEffect(const std::string& path, bool loop, float volume) {
  requests().push_back({path, loop, volume});
  return static_cast<int>(requests().size());
}

std::vector<PEAudio::EffectRequest> PEAudio::takeRequests() {
  std::vector<PEAudio::EffectRequest> taken;
  taken.swap(requests());
  return taken;
}
