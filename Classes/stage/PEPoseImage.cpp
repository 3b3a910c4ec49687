/*
 * Ties a picture on disk, its metadata file and its loaded texture together, and dresses sprites
 * with them. Paths are fixed at construction, while the resource name gives a second place to look
 * when the pose's own picture is absent. The texture is loaded on first use, held by one reference
 * and shared through the texture cache. Whether a picture exists is kept as a flag, so code that
 * changes the files has to refresh it afterwards.
 */
#include "stage/PEPoseImage.h"

#include <picojson.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "stage/PEPoseMetadata.h"
#include "translation/Tr.h"
#include "utils/PECityHash.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"
#include "utils/PESpriteUtils.h"

std::atomic<int32_t> PEPoseImage::lastId{0};

namespace {

bool fileExists(const std::string& path) {
  return !path.empty() && engine::FileUtils::getInstance()->isFileExist(path);
}

engine::TextureCache* textureCache() { return engine::Director::getInstance()->getTextureCache(); }

// An id of kFirstProjectId + 3 gives the translated word followed by 3; kFirstProjectId itself and
// lower ids give the bare word.
std::string numberedName(const std::string& message, int32_t id) {
  std::string name = tr(message);
  if (id > PEPoseImage::kFirstProjectId) name += std::to_string(id - PEPoseImage::kFirstProjectId);
  return name;
}

// The metadata file as an object; a missing or damaged file reads as `{}`.
picojson::object readMetadata(const std::string& path) {
  return parsePoseMetadata(fileExists(path) ? engine::FileUtils::getInstance()->getStringFromFile(path)
                                            : "{}");
}

}  // namespace

PEPoseImage* PEPoseImage::create(const std::string& directory, int32_t id, const std::string& name,
                                 bool autorelease) {
  auto* pose =
      new PEPoseImage(directory, id, name.empty() ? defaultPoseName(id) : name, directory + "/image.png",
                      directory + "/original.png", directory + "/edited.png", directory + "/image.json");
  if (autorelease) pose->autorelease();
  return pose;
}

// Backdrops share one folder: id 7 uses 7.png and 7.json there, and the image, original and edited
// paths are all the same file. The default name has to be chosen here, because the constructor
// runs before _backdrop is set and would fall back to a pose's name.
PEPoseImage* PEPoseImage::createBackdrop(const std::string& directory, int32_t id, const std::string& name,
                                         bool autorelease) {
  const std::string base = directory + "/" + std::to_string(id);
  auto* pose = new PEPoseImage(directory, id, name.empty() ? defaultBackdropName(id) : name, base + ".png",
                               base + ".png", base + ".png", base + ".json");
  pose->_backdrop = true;
  if (autorelease) pose->autorelease();
  return pose;
}

// The id is appended directly, so baseDirectory must end with a slash: "poses/" and 12 give
// "poses/12".
PEPoseImage* PEPoseImage::createWithNextId(const std::string& baseDirectory) {
  const int32_t id = ++lastId;
  return create(baseDirectory + std::to_string(id), id, "", true);
}

PEPoseImage* PEPoseImage::createBackdropWithNextId(const std::string& directory) {
  const int32_t id = ++lastId;
  return createBackdrop(directory, id, "", true);
}

PEPoseImage::PEPoseImage(const std::string& directory, int32_t id, const std::string& name,
                         const std::string& imagePath, const std::string& originalPath,
                         const std::string& editedPath, const std::string& metadataPath)
    : _directory(directory),
      _id(id),
      _originalPath(originalPath),
      _editedPath(editedPath),
      _imagePath(imagePath),
      _metadataPath(metadataPath) {
  setName(name);
  refreshImageExists();
  // Raises lastId to at least this id, so ids handed out later don't repeat one already loaded.
  // With lastId at 5, id 9 makes it 9 and the next new id is 10, while id 3 changes nothing. A
  // failed exchange reloads seen, so the loop also ends when another thread has stored a higher
  // id.
  int32_t seen = lastId.load();
  while (seen < id && !lastId.compare_exchange_weak(seen, id)) {
  }
}

PEPoseImage::~PEPoseImage() {
  if (_texture == nullptr) return;
  // Balances the reference getTexture took; the texture lives to the frame's end.
  textureCache()->removeTexture(_texture);
  _texture->autorelease();
}

std::string PEPoseImage::defaultPoseName(int32_t id) { return numberedName(N_("Pose"), id); }

std::string PEPoseImage::defaultBackdropName(int32_t id) { return numberedName(N_("Backdrop"), id); }

std::string PEPoseImage::defaultName() const {
  return _backdrop ? defaultBackdropName(_id) : defaultPoseName(_id);
}

// The colour comes from the low 24 bits of the name's hash, so equal names get equal colours: a
// hash ending in A1B2C3 gives red A1, green B2 and blue C3. It fills the rectangle drawn when no
// picture loads.
void PEPoseImage::setName(const std::string& name) {
  _name = name.empty() ? defaultName() : name;
  const uint64_t hash = cityHash64(_name);
  _color = engine::Color3B(static_cast<uint8_t>(hash >> 16), static_cast<uint8_t>(hash >> 8),
                           static_cast<uint8_t>(hash));
}

// The pose's own picture wins over the shared resource. When neither exists the own path is still
// returned, so a result is no proof that the file is there.
std::string PEPoseImage::getImagePath() const {
  if (fileExists(_imagePath)) return _imagePath;
  if (fileExists(_resourcePath)) return _resourcePath;
  return _imagePath;
}

void PEPoseImage::refreshImageExists() { _imageExists = fileExists(_imagePath) || fileExists(_resourcePath); }

// Each successful call also sets size from the texture. On failure size keeps its last value, and
// the next call tries to load again.
engine::Texture2D* PEPoseImage::getTexture() {
  if (_texture == nullptr) {
    engine::Texture2D* texture = textureCache()->addImage(getImagePath());
    if (texture == nullptr) return nullptr;
    _texture = texture;
    _texture->retain();
  }
  size = _texture->getContentSize();
  return _texture;
}

// The cache entry must go before addImage, or the cache would hand back the old texture instead of
// reading the file again. The old one is autoreleased rather than released, so it outlasts this
// call.
engine::Texture2D* PEPoseImage::reloadTexture() {
  if (_texture != nullptr) {
    textureCache()->removeTexture(_texture);
    _texture->autorelease();
    _texture = nullptr;
  }
  _texture = textureCache()->addImage(getImagePath());
  if (_texture != nullptr) _texture->retain();
  return _texture;
}

void PEPoseImage::evictTextures() {
  for (const std::string* path : {&_imagePath, &_editedPath, &_originalPath})
    textureCache()->removeTextureForKey(*path);
}

void PEPoseImage::applyLook(engine::Sprite* sprite) const {
  sprite->setRotation(rotation);
  sprite->setFlippedX(isFlippedX);
  sprite->setFlippedY(isFlippedY);
  // Only backdrops get the shader, and only when brightness differs from 1.
  if (_backdrop && std::fabs(brightness - 1.0f) > FLT_EPSILON) setBrightnessShader(sprite, brightness);
}

// A sprite made here is scaled by 1 / quality, so quality 2 gives 0.5; for a sprite passed in, no
// scale is set.
engine::Sprite* PEPoseImage::applyToSprite(engine::Sprite* sprite) {
  if (sprite == nullptr) {
    sprite = engine::Sprite::create();
    sprite->setScale(1.0f / quality);
  }
  // Without a texture, an unknown size gives a white 24 by 24 square, and a known size gives a
  // rectangle of that size in the name's colour. Anchor and look are set after this choice, so the
  // pose's values are the ones that stand.
  if (engine::Texture2D* texture = getTexture()) {
    sprite->initWithTexture(texture);
  } else if (size.equals(engine::Size::ZERO)) {
    sprite->setColor(engine::Color3B::WHITE);
    sprite->setTextureRect(engine::Rect(0, 0, 24, 24));
  } else {
    sprite->setColor(_color);
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
  }
  sprite->setAnchorPoint(anchor);
  applyLook(sprite);
  return sprite;
}

engine::Sprite* PEPoseImage::createIconSprite(float width, float height) {
  // Loads by path rather than through getTexture, so drawing an icon neither takes the pose's
  // texture reference nor changes size.
  engine::Sprite* sprite = _imageExists ? engine::Sprite::create(getImagePath()) : nullptr;
  if (sprite == nullptr) {
    sprite = engine::Sprite::create();
    sprite->setColor(size.equals(engine::Size::ZERO) ? engine::Color3B::WHITE : _color);
    sprite->setTextureRect(engine::Rect(0, 0, width - 2, height - 2));
  }
  // Icons are made smaller to fit, never larger.
  const engine::Size content = sprite->getContentSize();
  // The smaller ratio wins, which keeps the proportions: 200 by 400 in a 100 by 100 box gives 0.5
  // for the width, then 0.25 for the height. A 40 by 40 picture stays at 1.
  float factor = 1.0f;
  if (content.width > width) factor = width / content.width;
  if (content.height > height && height / content.height < factor) factor = height / content.height;
  sprite->setScale(factor);
  applyLook(sprite);
  return sprite;
}

// Pairs with restoreEditedFields, so a field added to one belongs in the other too. The name,
// isProtected and the files themselves are not part of the snapshot.
PEPoseImage::EditedFields PEPoseImage::editedFields() const {
  return {.anchor = anchor,
          .scroll = scroll,
          .size = size,
          .scale = scale,
          .brightness = brightness,
          .rotation = rotation,
          .editorRotation = editorRotation,
          .quality = quality,
          .canFlipX = canFlipX,
          .autoRotate = autoRotate,
          .isFlippedX = isFlippedX,
          .isFlippedY = isFlippedY,
          .backdrop = _backdrop,
          .imageExists = _imageExists,
          .hitShape = hitShape,
          .resource = _resource};
}

void PEPoseImage::restoreEditedFields(const EditedFields& fields) {
  anchor = fields.anchor;
  scroll = fields.scroll;
  size = fields.size;
  scale = fields.scale;
  brightness = fields.brightness;
  rotation = fields.rotation;
  editorRotation = fields.editorRotation;
  quality = fields.quality;
  canFlipX = fields.canFlipX;
  autoRotate = fields.autoRotate;
  isFlippedX = fields.isFlippedX;
  isFlippedY = fields.isFlippedY;
  _backdrop = fields.backdrop;
  _imageExists = fields.imageExists;
  hitShape = fields.hitShape;
  // Goes through recordResource so that the resource path follows the name; nothing is written to
  // disk.
  recordResource(fields.resource);
}

// A name that isn't accepted is recorded as empty. Name and path change together here, and an
// empty name leaves an empty path, which fileExists treats as absent.
void PEPoseImage::recordResource(const std::string& resource) {
  const std::string name = isAcceptedPoseResource(resource) ? resource : "";
  _resource = name;
  _resourcePath = name.empty() ? "" : platform::getCachesPath("custom/" + name);
}

// The name in memory always changes, but the file gets one only if it stores none yet. True means
// nothing had to be written or the write succeeded; on false, errno tells the caller why.
bool PEPoseImage::setResource(const std::string& resource) {
  recordResource(resource);
  const std::string& name = _resource;
  if (!fileExists(_metadataPath) && name.empty()) return true;
  picojson::object metadata = readMetadata(_metadataPath);
  // A name stored once stays, also when it differs from the new one.
  if (hasStoredPoseResource(metadata)) return true;
  metadata["resource"] = picojson::value(name);
  // Cleared before each step, so an error left by earlier work isn't taken for the cause of this
  // failure.
  errno = 0;
  if (!platform::createDirectories(_directory)) return false;
  errno = 0;
  if (platform::writeFile(_metadataPath, picojson::value(metadata).serialize())) return true;
  // Saved first because logging may itself change errno.
  const int error = errno;
  PELog("PEPoseImage: the metadata file could not be written: %s", _metadataPath.c_str());
  errno = error;
  return false;
}

// The result and errno describe the metadata write alone, so errno is put back after the file work
// that follows. Without force, a picture already in either place is enough and nothing is copied.
bool PEPoseImage::installResource(const std::string& resource, bool force) {
  const bool written = setResource(resource);
  const int error = errno;
  if (!force && (fileExists(_imagePath) || fileExists(_resourcePath))) {
    _imageExists = true;
    errno = error;
    return written;
  }
  platform::createDirectories(_directory);
  if (!_resource.empty()) {
    platform::createDirectories(getDirectoryName(_resourcePath));
    platform::copyResourceFile("custom/" + _resource, _resourcePath, false);
  }
  refreshImageExists();
  errno = error;
  return written;
}

// Takes the name stored in the metadata, not the one in memory, and copies to the pose's own image
// path rather than the caches. A picture already there is left alone.
void PEPoseImage::materializeResource() {
  if (fileExists(_imagePath)) return;
  const std::string name = storedPoseResource(readMetadata(_metadataPath));
  if (!name.empty()) platform::copyResourceFile("custom/" + name, _imagePath, false);
}

// The copy gets the next id and a folder beside this one, and is autoreleased, so a caller that
// keeps it must retain it.
PEPoseImage* PEPoseImage::duplicate() const {
  PEPoseImage* copy = createWithNextId(getDirectoryName(_directory) + "/");
  platform::createDirectories(copy->_directory);
  // A picture copied in part never stands under a picture's own name.
  for (const auto& [from, to] : {std::pair{&_imagePath, &copy->_imagePath}, std::pair{&_editedPath, &copy->_editedPath},
                                 std::pair{&_originalPath, &copy->_originalPath}}) {
    if (fileExists(*from)) platform::copyFileAtomically(*from, *to);
  }
  copy->setName(_name);
  copy->setResource(_resource);
  copy->brightness = brightness;
  copy->rotation = rotation;
  copy->editorRotation = editorRotation;
  copy->scroll = scroll;
  copy->scale = scale;
  copy->anchor = anchor;
  copy->size = size;
  copy->canFlipX = canFlipX;
  copy->autoRotate = autoRotate;
  copy->isFlippedX = isFlippedX;
  copy->isFlippedY = isFlippedY;
  copy->_backdrop = _backdrop;
  copy->isProtected = isProtected;
  copy->hitShape = hitShape;
  copy->quality = quality;
  // The constructor looked for pictures before any had been copied, so the flag has to be worked
  // out again.
  copy->refreshImageExists();
  return copy;
}

// The metadata file is not removed, so a folder holding one stays, as does a backdrop folder with
// other backdrops in it.
void PEPoseImage::deleteFiles() {
  for (const std::string* path : {&_imagePath, &_editedPath, &_originalPath}) platform::removeFile(*path);
  // Only an empty folder goes: the remove itself refuses one that still holds
  // something, should the listing have failed.
  if (platform::listDirectory(_directory).empty()) {
    // With an error code passed in, a refused remove is reported there instead of being thrown.
    std::error_code ignored;
    std::filesystem::remove(_directory, ignored);
  }
  // Evicting keeps a later picture at the same path from being answered with the deleted one's
  // cached texture.
  evictTextures();
  refreshImageExists();
}
