// Unpacks each input as an archive into a fresh folder and fails when anything
// was written beside that folder: no entry may leave its destination, whatever
// its name, its mode or its size.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "utils/PEZipUtils.h"

namespace {

namespace fs = std::filesystem;

// Small enough that a bomb costs little time, large enough for real entries.
// The other caps are lowered the same way, so the seeds past each of them stay
// small.
constexpr int64_t kMaxBytes = 1 << 20;

// A new folder for one run; memory-backed where there is such a folder, since
// every run writes files.
fs::path makeWorkFolder() {
  std::string pattern =
      fs::is_directory("/dev/shm") ? "/dev/shm/fuzz_unzip.XXXXXX" : "/tmp/fuzz_unzip.XXXXXX";
  const char* made = mkdtemp(pattern.data());
  if (made == nullptr) std::abort();
  return fs::path(made);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path work = makeWorkFolder();
  const fs::path archive = work / "archive.zip";
  const fs::path destination = work / "dest";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  UnzipLimits limits;
  limits.maxTotalBytes = kMaxBytes;
  limits.maxEntryBytes = kMaxBytes / 2;
  limits.maxEntries = 64;
  limits.ratioFloorBytes = 64 << 10;
  const int64_t written =
      unzip(archive.string(), destination.string(), {}, static_cast<int>(size % 3), limits);
  if (written > kMaxBytes) std::abort();
  isValidZip(archive.string());
  for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
    if (entry.path() != archive && entry.path() != destination) {
      std::fprintf(stderr, "written outside the destination: %s\n", entry.path().c_str());
      std::abort();
    }
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return 0;
}
