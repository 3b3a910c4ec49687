// A reply of the backup service as the player list reads it: the upload's
// "presigned_post" form and the passcode lookup's address and nickname, read
// from any bytes, with the address then resolved against the API base. What
// is read must keep the readers' promises: fields of the right type only, in
// name order, and only addresses the request layer would send to.
#include <cstdint>
#include <string>

#include "online/PEHttpAddress.h"
#include "shell/PEUserBackupReply.h"
#include "utils/PEJsonUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const picojson::value body = parseJson(text);

  if (const picojson::object* post = PEUserBackupReply::findPresignedPost(body)) {
    PEUserBackupReply::PresignedPost read;
    if (PEUserBackupReply::readPresignedPost(*post, read)) {
      for (size_t i = 1; i < read.fields.size(); ++i) {
        if (!(read.fields[i - 1].first < read.fields[i].first)) __builtin_trap();
      }
      if (read.fields.size() != post->at("fields").get<picojson::object>().size()) __builtin_trap();
    } else if (!read.url.empty() || !read.fields.empty()) {
      __builtin_trap();
    }
  }

  std::string url;
  std::string nickname;
  if (PEUserBackupReply::readLookup(body, url, nickname)) {
    const std::string address = PEUserBackupReply::resolveAddress("http://127.0.0.1:8080", url);
    if (!address.empty() && !isPermittedHttpAddress(address)) __builtin_trap();
    if (PEUserBackupReply::isUsableNickname(nickname) &&
        (nickname.find('/') != std::string::npos || nickname == ".." || nickname == ".")) {
      __builtin_trap();
    }
  }
  PEUserBackupReply::readError(body);

  // The same bytes as a passcode: one segment of plain characters.
  const std::string segment = PEUserBackupReply::encodePathSegment(text);
  if (segment.find_first_of("/?#") != std::string::npos) __builtin_trap();
  return 0;
}
