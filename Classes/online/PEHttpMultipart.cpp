#include "online/PEHttpMultipart.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/ResizableBuffer.h"
#include "utils/PEPathUtils.h"

namespace {

constexpr const char* kCrLf = "\r\n";
// Room for a part's own header lines, beyond its name and file name.
constexpr size_t kPartHeaderRoom = 160;

// Lets a file read land straight at the end of the body, without a copy of
// its own (a package file may be tens of megabytes).
class BodyTail : public engine::ResizableBuffer {
 public:
  explicit BodyTail(std::string& body) : body_(body), start_(body.size()) {}
  void resize(uint64_t size) override { body_.resize(start_ + static_cast<size_t>(size)); }
  void* bytes() override { return body_.size() > start_ ? body_.data() + start_ : nullptr; }

 private:
  std::string& body_;
  size_t start_;
};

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
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // Sized once, so the file bytes are never moved again as the body grows.
  size_t expected = 2 * boundary.size() + 8;
  for (const Part& part : parts) {
    expected += boundary.size() + part.name.size() + kPartHeaderRoom;
    if (part.kind == FILE_PART) {
      const int64_t size = files->getFileSize(part.value);
      expected += 2 * part.value.size() + static_cast<size_t>(size > 0 ? size : 0);
    } else {
      expected += part.value.size();
    }
  }
  std::string body;
  body.reserve(expected);
  for (const Part& part : parts) {
    body.append("--").append(boundary).append(kCrLf);
    body.append("Content-Disposition: form-data; name=\"").append(part.name).append("\"");
    if (part.kind == FILE_PART) {
      body.append("; filename=\"").append(getFileName(part.value)).append("\"").append(kCrLf);
      body.append("Content-Transfer-Encoding: binary").append(kCrLf);
      body.append("Content-Type: application/octet-stream").append(kCrLf).append(kCrLf);
      // A file that cannot be read any more contributes no bytes.
      const size_t start = body.size();
      BodyTail tail(body);
      if (files->getContents(part.value, &tail) != engine::FileUtils::Status::Ok) body.resize(start);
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
