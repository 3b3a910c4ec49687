// Reading sprite sheets: the property list's frames in formats 0 to 3, their
// aliases, polygons and anchors, the sheet's texture and its pixel format.
#include <cmath>
#include <cstdlib>
#include <future>
#include <string>
#include <unordered_map>

#include "engine/2d/SheetNinePatches.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/GeometryFromString.h"
#include "engine/base/Utils.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

using backend::PixelFormat;

// Pixel format names a sheet's metadata may ask its texture to be decoded in.
const std::unordered_map<std::string, PixelFormat>& pixelFormats() {
  // Built once, on first use. Some formats have two spellings, such as "A8" and "ALPHA"; a name
  // missing here leaves the texture in the default format.
  static const std::unordered_map<std::string, PixelFormat> table = {
      {"RGBA8888", PixelFormat::RGBA8888}, {"RGBA4444", PixelFormat::RGBA4444},
      {"RGB5A1", PixelFormat::RGB5A1},     {"RGBA5551", PixelFormat::RGB5A1},
      {"RGB565", PixelFormat::RGB565},     {"A8", PixelFormat::A8},
      {"ALPHA", PixelFormat::A8},          {"I8", PixelFormat::I8},
      {"AI88", PixelFormat::AI88},         {"ALPHA_INTENSITY", PixelFormat::AI88},
      {"RGB888", PixelFormat::RGB888},
  };
  return table;
}

// operator[] inserts an empty Value for a missing key, so reading changes the map. Keys whose
// presence is tested later with count, such as "vertices" and "anchor", must not be read through
// here before that test.
const Value& field(ValueMap& map, const char* key) { return map[key]; }

bool isMap(ValueMap& map, const char* key) {
  // find keeps the test from adding the key. The type is checked as well because callers go
  // straight on to asValueMap.
  auto found = map.find(key);
  return found != map.end() && found->second.getType() == Value::Type::MAP;
}

struct SheetInfo {
  // A sheet without metadata is read as format 0.
  int format = 0;
  Size textureSize;
};

SheetInfo readMetadata(ValueMap& dictionary, bool withSize) {
  SheetInfo info;
  if (!isMap(dictionary, "metadata")) return info;
  ValueMap& metadata = dictionary["metadata"].asValueMap();
  info.format = field(metadata, "format").asInt();
  // Only polygons need the texture size, and a reload does not rebuild those, so it passes
  // withSize as false.
  if (withSize && metadata.count("size") != 0) info.textureSize = SizeFromString(metadata["size"].asString());
  return info;
}

// The frame an entry describes, in pixels, or null for an unknown format.
SpriteFrame* frameFromEntry(ValueMap& entry, int format, Texture2D* texture) {
  switch (format) {
    case 0: {
      // Format 0 spells out each number in a field of its own and knows no rotation.
      const Rect rect(field(entry, "x").asFloat(), field(entry, "y").asFloat(),
                      field(entry, "width").asFloat(), field(entry, "height").asFloat());
      const Vec2 offset(field(entry, "offsetX").asFloat(), field(entry, "offsetY").asFloat());
      // The sign of the original size is dropped: -64 is read as 64.
      const Size original(static_cast<float>(std::abs(field(entry, "originalWidth").asInt())),
                          static_cast<float>(std::abs(field(entry, "originalHeight").asInt())));
      return SpriteFrame::createWithTexture(texture, rect, false, offset, original);
    }
    case 1:
    case 2: {
      const Rect rect = RectFromString(field(entry, "frame").asString());
      // Format 1 shares this layout, but its "rotated" field is ignored even when present.
      const bool rotated = format == 2 && field(entry, "rotated").asBool();
      return SpriteFrame::createWithTexture(texture, rect, rotated,
                                            PointFromString(field(entry, "offset").asString()),
                                            SizeFromString(field(entry, "sourceSize").asString()));
    }
    case 3: {
      // The size comes from "spriteSize"; of "textureRect" only the origin counts. With a
      // textureRect at (10, 20) of 30 x 40 and a spriteSize of 32 x 48, the frame's rectangle is
      // (10, 20, 32, 48).
      const Size size = SizeFromString(field(entry, "spriteSize").asString());
      const Rect textureRect = RectFromString(field(entry, "textureRect").asString());
      return SpriteFrame::createWithTexture(texture, Rect(textureRect.origin, size),
                                            field(entry, "textureRotated").asBool(),
                                            PointFromString(field(entry, "spriteOffset").asString()),
                                            SizeFromString(field(entry, "spriteSourceSize").asString()));
    }
    default:
      // Unknown formats make no frame.
      return nullptr;
  }
}

// The polygon a format-3 entry lists: vertices in pixels of the untrimmed
// image with y down, texture coordinates in pixels of the texture.
PolygonInfo polygonFromEntry(ValueMap& entry, const Size& textureSize) {
  const float scale = Director::getInstance()->getContentScaleFactor();
  const Size source = SizeFromString(field(entry, "spriteSourceSize").asString());
  const std::vector<int> vertices = utils::parseIntegerList(field(entry, "vertices").asString());
  const std::vector<int> uvs = utils::parseIntegerList(field(entry, "verticesUV").asString());
  const std::vector<int> indices = utils::parseIntegerList(field(entry, "triangles").asString());
  // The list is flat, x then y, so five numbers give two vertices and the odd one is left out.
  const size_t count = vertices.size() / 2;
  TrianglesCommand::Triangles triangles;
  // calloc zeroes the memory, which is what gives vertices without a texture coordinate their
  // zeros. At least one element is requested, so an empty list does not ask for zero bytes.
  // Nothing here frees the two buffers; they pass to info through adoptTriangles.
  triangles.verts = static_cast<V3F_C4B_T2F*>(std::calloc(count == 0 ? 1 : count, sizeof(V3F_C4B_T2F)));
  triangles.indices = static_cast<unsigned short*>(std::calloc(indices.empty() ? 1 : indices.size(), 2));
  for (size_t i = 0; i < count; ++i) {
    V3F_C4B_T2F& vertex = triangles.verts[i];
    // The sheet counts y downwards and the vertex upwards, hence the subtraction from the
    // untrimmed height. With height 100 and scale 2, the listed vertex (20, 30) becomes (10, 35).
    vertex.vertices = Vec3(static_cast<float>(vertices[2 * i]) / scale,
                           (source.height - static_cast<float>(vertices[2 * i + 1])) / scale, 0);
    vertex.colors = Color4B::WHITE;
    // A short texture-coordinate list leaves the rest at zero.
    if (2 * i + 1 < uvs.size()) {
      // Pixels become fractions of the texture: (64, 32) in a 256 x 128 texture gives (0.25,
      // 0.25).
      vertex.texCoords = {static_cast<float>(uvs[2 * i]) / textureSize.width,
                          static_cast<float>(uvs[2 * i + 1]) / textureSize.height};
    }
  }
  for (size_t i = 0; i < indices.size(); ++i) triangles.indices[i] = static_cast<unsigned short>(indices[i]);
  triangles.vertCount = static_cast<int>(count);
  triangles.indexCount = static_cast<int>(indices.size());
  PolygonInfo info;
  info.adoptTriangles(triangles);
  info.rect = Rect(0, 0, source.width, source.height);
  return info;
}

// A later sheet naming the same alias takes it over.
void readAliases(ValueMap& entry, const std::string& name, ValueMap& aliases) {
  auto list = entry.find("aliases");
  // A missing or differently typed list simply adds no aliases.
  if (list == entry.end() || list->second.getType() != Value::Type::VECTOR) return;
  for (const Value& alias : list->second.asValueVector()) aliases[alias.asString()] = Value(name);
}

}  // namespace

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet) {
  const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(sheet);
  // A sheet that cannot be found ends here, before any texture is looked for.
  if (fullPath.empty()) return;
  ValueMap dictionary = readSheet(sheet, fullPath);
  addSpriteFramesWithDictionary(dictionary, texturePathFor(dictionary, sheet), sheet);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet, const std::string& textureFileName) {
  // The caller's texture name replaces the one in the sheet; the "pixelFormat" of its metadata
  // still applies.
  ValueMap dictionary = readSheet(sheet, FileUtils::getInstance()->fullPathForFilename(sheet));
  addSpriteFramesWithDictionary(dictionary, textureFileName, sheet);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet, Texture2D* texture) {
  ValueMap dictionary = readSheet(sheet, FileUtils::getInstance()->fullPathForFilename(sheet));
  addSpriteFramesWithDictionary(dictionary, texture, sheet);
}

void SpriteFrameCache::preloadSpriteFramesFile(const std::string& sheet) {
  // A second request for a sheet still waiting to be collected is ignored. The future must be kept
  // in the map: one from std::async blocks in its destructor until the thread is done, so dropping
  // it here would make the preload synchronous.
  if (_preloaded.count(sheet) != 0) return;
  // The file service's lookups are locked, and parsing touches nothing shared.
  _preloaded.emplace(sheet, std::async(std::launch::async, [sheet] {
                       // The name is captured by copy because the thread may outlive this call and
                       // its argument.
                       FileUtils* files = FileUtils::getInstance();
                       return files->getValueMapFromFile(files->fullPathForFilename(sheet));
                     }));
}

ValueMap SpriteFrameCache::readSheet(const std::string& sheet, const std::string& fullPath) {
  // The key is the name exactly as given to the preload; another spelling of the same path misses
  // it and reads the file.
  auto preloaded = _preloaded.find(sheet);
  if (preloaded == _preloaded.end()) return FileUtils::getInstance()->getValueMapFromFile(fullPath);
  // get waits if the thread is still parsing, and it can be called only once per future. The entry
  // is therefore erased, and a later load reads the file again.
  ValueMap dictionary = preloaded->second.get();
  _preloaded.erase(preloaded);
  return dictionary;
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
  ValueMap dictionary = FileUtils::getInstance()->getValueMapFromData(plistContent.data(),
                                                                      static_cast<int>(plistContent.size()));
  // Sheets from text all share this key, so the store cannot tell their frames apart by sheet.
  addSpriteFramesWithDictionary(dictionary, texture, kContentSheetKey);
}

std::string SpriteFrameCache::texturePathFor(ValueMap& dictionary, const std::string& sheet) {
  std::string texturePath;
  if (isMap(dictionary, "metadata"))
    texturePath = field(dictionary["metadata"].asValueMap(), "textureFileName").asString();
  // A name from the metadata is taken relative to the sheet's own place, not to the search paths.
  if (!texturePath.empty()) return FileUtils::getInstance()->fullPathNextToFile(texturePath, sheet);
  texturePath = sheet;
  // "ui/icons.plist" gives "ui/icons.png"; a plain "icons" has nothing to cut and gives
  // "icons.png".
  const size_t dot = texturePath.find_last_of('.');
  if (dot != std::string::npos) texturePath.erase(dot);
  return texturePath + ".png";
}

void SpriteFrameCache::addSpriteFramesWithDictionary(ValueMap& dictionary, const std::string& texturePath,
                                                     const std::string& sheet) {
  std::string formatName;
  if (isMap(dictionary, "metadata"))
    formatName = field(dictionary["metadata"].asValueMap(), "pixelFormat").asString();
  TextureCache* textures = Director::getInstance()->getTextureCache();
  Texture2D* texture = nullptr;
  auto format = pixelFormats().find(formatName);
  if (format != pixelFormats().end()) {
    // The default format is one setting shared by all textures. It has to be in place before
    // addImage decodes the file and is put back right after, so the sheet's wish does not spread
    // to later images.
    const PixelFormat previous = Texture2D::getDefaultAlphaPixelFormat();
    Texture2D::setDefaultAlphaPixelFormat(format->second);
    texture = textures->addImage(texturePath);
    Texture2D::setDefaultAlphaPixelFormat(previous);
  } else {
    texture = textures->addImage(texturePath);
  }
  // Without a texture no frame is made and the sheet is not marked loaded, so a later call can try
  // again.
  if (texture == nullptr) return;
  addSpriteFramesWithDictionary(dictionary, texture, sheet);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture,
                                                     const std::string& sheet) {
  loadFrames(dictionary, texture, sheet, false);
}

void SpriteFrameCache::loadFrames(ValueMap& dictionary, Texture2D* texture, const std::string& sheet,
                                  bool reload) {
  // A sheet without a "frames" map is left before markLoaded and does not count as loaded.
  if (!isMap(dictionary, "frames")) return;
  const SheetInfo info = readMetadata(dictionary, !reload);
  SheetNinePatches ninePatches(texture);
  for (auto& [name, value] : dictionary["frames"].asValueMap()) {
    if (reload) {
      // The old frame goes before its entry is looked at, so on a reload an entry that yields no
      // frame also loses the one it had.
      _store.eraseFrame(name);
    } else if (_store.findFrame(name) != nullptr) {
      // A frame already known keeps its place; loading a sheet twice is harmless.
      continue;
    }
    if (value.getType() != Value::Type::MAP) continue;
    ValueMap& entry = value.asValueMap();
    SpriteFrame* frame = frameFromEntry(entry, info.format, texture);
    if (frame == nullptr) continue;
    if (info.format == 3) {
      // Aliases are read on a reload too, since they live in the cache and not in the frame.
      // Entries skipped above as already known do not get this far, so their aliases are not read
      // again.
      readAliases(entry, name, _aliases);
      // A reload rebuilds the rectangles only.
      if (!reload && entry.count("vertices") != 0)
        frame->setPolygonInfo(polygonFromEntry(entry, info.textureSize));
      if (!reload && entry.count("anchor") != 0)
        frame->setAnchorPoint(PointFromString(entry["anchor"].asString()));
    }
    if (!reload) ninePatches.addCapInsets(name, frame);
    // Inserted last, when outline and anchor are set, and under the sheet's key, which later lets
    // reloadTexture find that the sheet has frames.
    _store.insertFrame(sheet, name, frame);
  }
  // A reloaded sheet does not count as loaded again.
  if (!reload) _store.markLoaded(sheet);
}

bool SpriteFrameCache::reloadTexture(const std::string& sheet) {
  // False means the store holds no frames under this sheet's name, and nothing has been changed.
  if (!_store.hasFrames(sheet)) return false;
  // The index is emptied first and filled again by insertFrame as loadFrames rebuilds the entries,
  // so names that have left the sheet do not linger in it.
  _store.eraseSheetIndex(sheet);
  FileUtils* files = FileUtils::getInstance();
  const std::string fullPath = files->fullPathForFilename(sheet);
  // Reads the file directly instead of through readSheet, so a preloaded result is neither used
  // nor consumed.
  ValueMap dictionary = files->getValueMapFromFile(fullPath);
  const std::string texturePath = texturePathFor(dictionary, sheet);
  TextureCache* textures = Director::getInstance()->getTextureCache();
  if (textures->reloadTexture(texturePath)) {
    // The rebuilt frames need the texture object itself, so it is fetched by the same path once
    // the reload has succeeded.
    if (Texture2D* texture = textures->getTextureForKey(texturePath)) {
      loadFrames(dictionary, texture, sheet, true);
    }
  }
  // True says that the sheet had frames to reload; it does not report how the texture fared.
  return true;
}

}  // namespace engine
