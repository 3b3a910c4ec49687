// A reply body of "/api/v1/works/mine" merged into three tracked own works:
// the body may be anything a server or a proxy sends, also an error page.
#include <cstdint>
#include <map>
#include <string>

#include "projects/PEProjectRef.h"
#include "selectors/OwnWorksStatus.h"

namespace {

constexpr int kIds[] = {20000001, 20000002, 20000003};

PEProjectRef* tracked(size_t index) {
  static PEProjectRef* projects[] = {PEProjectRef::createOwned(kIds[0], "a", "en"),
                                     PEProjectRef::createOwned(kIds[1], "b", "en"),
                                     PEProjectRef::createOwned(kIds[2], "c", "en")};
  return projects[index];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::map<int, PEProjectRef*> projects;
  for (size_t i = 0; i < 3; ++i) {
    PEProjectRef* project = tracked(i);
    project->sharedProjectId = 30000001 + static_cast<int>(i);
    project->reviewStatus = 3;
    project->contestBarcode = "4901234567894";
    project->disableShare = false;
    projects[kIds[i]] = project;
  }
  const std::string body(reinterpret_cast<const char*>(data), size);
  const OwnWorksStatus::Outcome outcome = OwnWorksStatus::merge(body, projects);
  // Only tracked handles come back, each once.
  if (outcome.updated.size() > projects.size()) __builtin_trap();
  if (!outcome.modified && !outcome.updated.empty()) __builtin_trap();
  return 0;
}
