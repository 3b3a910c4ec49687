#include "online/PEHttpMultipart.h"

#include "engine/platform/FileUtils.h"
#include "utils/PEPathUtils.h"

namespace {

constexpr const char* kCrLf = "\r\n";

// Text that can stand between the double quotation marks of a part header.
bool isQuotable(const std::string& text) { return text.find_first_of("\"\r\n") == std::string::npos; }

}  // namespace

PEHttpMultipart::PEHttpMultipart()
    : boundary(std::string(28, '-') + "PEHttpMultipartBoundary"),
      contentType("multipart/form-data; boundary=" + boundary) {}

PEHttpMultipart::~PEHttpMultipart() = default;

bool PEHttpMultipart::addPart(const Part& part) {
  if (!isQuotable(part.name)) return false;
  if (part.kind == DATA_PART) {
    parts.push_back(part);
    return true;
  }
  if (part.kind != FILE_PART) return false;
  if (!isQuotable(getFileName(part.value))) return false;
  if (!engine::FileUtils::getInstance()->isFileExist(part.value)) return false;
  parts.push_back(part);
  return true;
}

const char* PEHttpMultipart::build(bool useCached) {
  if (!useCached || !built_) buildBody();
  return builtBody_.data();
}

size_t PEHttpMultipart::getLength(bool useCached) {
  if (!useCached || !built_) buildBody();
  return builtBody_.size();
}

void PEHttpMultipart::buildBody() {
  std::string body;
  for (const Part& part : parts) {
    body.append("--").append(boundary).append(kCrLf);
    body.append("Content-Disposition: form-data; name=\"").append(part.name).append("\"");
    if (part.kind == FILE_PART) {
      body.append("; filename=\"").append(getFileName(part.value)).append("\"").append(kCrLf);
      body.append("Content-Transfer-Encoding: binary").append(kCrLf);
      body.append("Content-Type: application/octet-stream").append(kCrLf).append(kCrLf);
      // A file that cannot be read any more contributes no bytes.
      engine::Data data = engine::FileUtils::getInstance()->getDataFromFile(part.value);
      if (data.getSize() > 0) {
        body.append(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
      }
    } else {
      body.append(kCrLf);
      body.append("Content-Transfer-Encoding: 8bit").append(kCrLf);
      body.append("Content-Type: text/plain;charset=UTF-8").append(kCrLf).append(kCrLf);
      body.append(part.value);
    }
    body.append(kCrLf);
  }
  body.append("--").append(boundary).append("--").append(kCrLf);
  builtBody_ = std::move(body);
  built_ = true;
}
