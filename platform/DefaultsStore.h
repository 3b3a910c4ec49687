// The per-user defaults store: typed values by key (bool, 32-bit integer, float,
// double, text, bytes), kept in one file under the user's configuration folder.
// Every change rewrites the file atomically, so values survive a crash or a restart;
// setting the value a key already holds is no change and writes nothing.
// synchronize() retries a write that failed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class DefaultsStore {
 public:
  using Bytes = std::vector<unsigned char>;
  using Entry = std::variant<bool, int32_t, float, double, std::string, Bytes>;

  // This user's store: configDirectory() + "UserDefaults", read on first use.
  static DefaultsStore& standard();

  // Drops the in-memory standard store, so the next standard() reads the file again
  // as a new process would.
  static void resetStandard();

  // Reads the store kept at path; a missing or unreadable file gives an empty store.
  explicit DefaultsStore(std::string path);

  // The entry under key, or null. The pointer lives until the next change.
  const Entry* find(const std::string& key) const;

  // Typed reads that convert the way the platform's number and text objects do:
  // numbers into each other, texts by their leading number, bytes only as bytes.
  // False when the key is absent or its value cannot be read as that type.
  bool read(const std::string& key, bool& out) const;
  bool read(const std::string& key, int32_t& out) const;
  bool read(const std::string& key, float& out) const;
  bool read(const std::string& key, double& out) const;
  bool read(const std::string& key, std::string& out) const;
  bool read(const std::string& key, Bytes& out) const;

  void set(const std::string& key, Entry value);
  void remove(const std::string& key);

  // Writes changes not yet on disk; true when the file holds every change.
  bool synchronize();

  const std::string& path() const { return _path; }

 private:
  void load();
  bool save();

  std::string _path;
  std::map<std::string, Entry> _entries;
  bool _unsaved = false;
};

}  // namespace platform
