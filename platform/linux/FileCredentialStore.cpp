// The credential store of last resort: one file, private to the user, that holds
// a line per account ("<account in hex> <secret in hex>"). Hex keeps any byte of
// a name or secret from breaking the line structure.
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/CredentialStore.h"
#include "platform/Platform.h"

namespace platform {
namespace {

std::string toHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 15]);
  }
  return hex;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool fromHex(const std::string& hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexValue(hex[i]);
    const int low = hexValue(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return true;
}

class FileCredentialStore : public CredentialStore {
 public:
  explicit FileCredentialStore(std::string path) : _path(std::move(path)) {}

  bool setSecret(const std::string& account, const std::string& secret) override {
    std::map<std::string, std::string> entries = read();
    entries[account] = secret;
    return write(entries);
  }

  bool getSecret(const std::string& account, std::string& secret) override {
    const std::map<std::string, std::string> entries = read();
    auto found = entries.find(account);
    if (found == entries.end()) return false;
    secret = found->second;
    return true;
  }

  bool removeSecret(const std::string& account) override {
    std::map<std::string, std::string> entries = read();
    if (entries.erase(account) == 0) return true;
    return write(entries);
  }

  const char* kind() const override { return "file"; }

 private:
  // Lines that do not read are skipped: a damaged line loses its own entry only.
  std::map<std::string, std::string> read() const {
    std::map<std::string, std::string> entries;
    std::ifstream file(_path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
      const size_t space = line.find(' ');
      if (space == std::string::npos) continue;
      std::string account;
      std::string secret;
      if (fromHex(line.substr(0, space), account) && fromHex(line.substr(space + 1), secret)) {
        entries[account] = secret;
      }
    }
    return entries;
  }

  bool write(const std::map<std::string, std::string>& entries) const {
    std::string text;
    for (const auto& [account, secret] : entries) text += toHex(account) + " " + toHex(secret) + "\n";
    const size_t slash = _path.rfind('/');
    if (slash != std::string::npos && !createDirectories(_path.substr(0, slash))) return false;
    // A replaced file hands its mode to the new one: make the old one private
    // first, so no copy of the secrets is ever readable by others.
    ::chmod(_path.c_str(), 0600);
    return writeFileAtomicallyThrough(_path, _path + ".tmp", text.data(), text.size(), 0600);
  }

  std::string _path;
};

}  // namespace

std::unique_ptr<CredentialStore> makeFileCredentialStore(const std::string& path) {
  return std::make_unique<FileCredentialStore>(path);
}

}  // namespace platform
