/*
 * Maps full paths or caller-given keys to textures and holds one reference on each. A synchronous
 * load decodes and uploads within the call. An asynchronous one passes through _requestQueue to a
 * single loader thread, which only decodes, and returns through _responseQueue to
 * addImageAsyncCallBack, which the scheduler runs to create the texture and call the callback.
 * _asyncStructQueue lists the undelivered requests in the same order, and the loader never touches
 * it. waitForQuit stops the loader; the destructor does so if that was not called.
 */
#include "engine/renderer/TextureCache.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"

namespace engine {

namespace {

FileUtils* files() { return FileUtils::getInstance(); }

}  // namespace

std::string TextureCache::s_etc1AlphaFileSuffix = "@alpha";

// One asynchronous request, from the request to the delivery of its texture.
struct TextureCache::AsyncStruct {
  AsyncStruct(std::string fileName, std::function<void(Texture2D*)> callback, std::string callbackKey,
              Texture2D::PixelFormat pixelFormat)
      : filename(std::move(fileName)),
        callback(std::move(callback)),
        callbackKey(std::move(callbackKey)),
        pixelFormat(pixelFormat) {}

  std::string filename;
  std::function<void(Texture2D*)> callback;
  std::string callbackKey;
  Image image;
  Image imageAlpha;
  Texture2D::PixelFormat pixelFormat;
  bool loadSuccess = false;
  // Set under the response mutex once the request waits in the response queue.
  bool decoded = false;
};

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
  for (auto& entry : _textures) entry.second->release();
  // A director always stops the loader first; a cache dropped without that
  // must not leave a running thread behind.
  if (_loadingThread != nullptr && _loadingThread->joinable()) {
    {
      std::lock_guard<std::mutex> lock(_requestMutex);
      _needQuit = true;
    }
    _sleepCondition.notify_one();
    _loadingThread->join();
  }
  delete _loadingThread;
  // Requests never delivered are freed with the cache.
  for (AsyncStruct* request : _asyncStructQueue) delete request;
}

std::string TextureCache::getDescription() const {
  char text[64];
  std::snprintf(text, sizeof(text), "<TextureCache | Number of textures = %d>",
                static_cast<int>(_textures.size()));
  return text;
}

// ---- Synchronous loads ----

void TextureCache::attachAlphaTexture(Texture2D* texture, Image* alphaImage, Texture2D::PixelFormat format) {
  // A companion that fails to initialise is dropped, and the main texture is still used without
  // it. The release gives up the creation reference in both cases.
  auto* alphaTexture = new Texture2D();
  if (alphaTexture->initWithImage(alphaImage, format)) texture->setAlphaTexture(alphaTexture);
  alphaTexture->release();
}

Texture2D* TextureCache::addImage(const std::string& path) {
  const std::string fullPath = files()->fullPathForFilename(path);
  if (fullPath.empty()) return nullptr;
  const auto found = _textures.find(fullPath);
  if (found != _textures.end() && found->second != nullptr) return found->second;
  // The same file may already be on its way through the loader. Taking that result avoids a second
  // texture for one key; if the delivery gave none, the load below tries once more.
  if (finishPendingLoad(fullPath)) {
    const auto delivered = _textures.find(fullPath);
    if (delivered != _textures.end() && delivered->second != nullptr) return delivered->second;
  }

  auto* image = new Image();
  if (!image->initWithImageFile(fullPath)) {
    image->release();
    return nullptr;
  }
  Texture2D* texture = storeNewTexture(image, fullPath);
  if (texture == nullptr) {
    image->release();
    return nullptr;
  }

  // The companion is looked for beside the name as given.
  const std::string alphaName = path + s_etc1AlphaFileSuffix;
  if (image->getFileType() == Image::Format::ETC && !s_etc1AlphaFileSuffix.empty() &&
      files()->isFileExist(alphaName)) {
    Image alphaImage;
    if (alphaImage.initWithImageFile(alphaName)) {
      attachAlphaTexture(texture, &alphaImage, Texture2D::getDefaultAlphaPixelFormat());
    }
  }
  image->release();
  return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
  const auto found = _textures.find(key);
  if (found != _textures.end() && found->second != nullptr) return found->second;
  return storeNewTexture(image, key);
}

// Callers look the key up first: the assignment would overwrite an existing entry without
// releasing its texture.
Texture2D* TextureCache::storeNewTexture(Image* image, const std::string& key) {
  auto* texture = new Texture2D();
  if (!texture->initWithImage(image)) {
    texture->release();
    return nullptr;
  }
  // The creation reference becomes the cache's.
  _textures[key] = texture;
  return texture;
}

// ---- Asynchronous loads ----

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
  addImageAsync(path, callback, path);
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback,
                                 const std::string& callbackKey) {
  const std::string fullPath = files()->fullPathForFilename(path);
  const auto found = _textures.find(fullPath);
  // A cached texture is handed over before this method returns, so callers must expect the
  // callback to run within the call. The null for a missing file arrives the same way.
  if (found != _textures.end() && found->second != nullptr) {
    if (callback) callback(found->second);
    return;
  }
  if (fullPath.empty() || !files()->isFileExist(fullPath)) {
    if (callback) callback(nullptr);
    return;
  }
  if (_loadingThread == nullptr) {
    _needQuit = false;
    _loadingThread = new std::thread(&TextureCache::loadImage, this);
  }
  // One scheduled method serves all outstanding requests, so it is added only when the count
  // leaves zero.
  if (_asyncRefCount == 0) {
    Director::getInstance()->getScheduler()->schedule(
        static_cast<SEL_SCHEDULE>(&TextureCache::addImageAsyncCallBack), this, 0, false);
  }
  ++_asyncRefCount;

  auto* request = new AsyncStruct(fullPath, callback, callbackKey, Texture2D::getDefaultAlphaPixelFormat());
  // Both queues receive the requests in the same order here; the delivery relies on that when it
  // pops their fronts together.
  _asyncStructQueue.push_back(request);
  {
    std::lock_guard<std::mutex> lock(_requestMutex);
    _requestQueue.push_back(request);
  }
  _sleepCondition.notify_one();
}

void TextureCache::loadImage() {
  while (!_needQuit) {
    std::unique_lock<std::mutex> lock(_requestMutex);
    if (_requestQueue.empty()) {
      // Tested again under the lock, because quitting sets the flag under the same mutex.
      // Otherwise flag and notification could both come just before the wait, and the thread would
      // sleep on.
      if (_needQuit) break;
      _sleepCondition.wait(lock);
      continue;
    }
    AsyncStruct* request = _requestQueue.front();
    _requestQueue.pop_front();
    // Unlocked before decoding, so that addImageAsync can queue more files in the meantime.
    lock.unlock();

    // Only decoding happens here; textures are made on the main thread.
    request->loadSuccess = request->image.initWithImageFileThreadSafe(request->filename);
    const std::string alphaName = request->filename + s_etc1AlphaFileSuffix;
    if (request->loadSuccess && request->image.getFileType() == Image::Format::ETC &&
        !s_etc1AlphaFileSuffix.empty() && files()->isFileExist(alphaName)) {
      request->imageAlpha.initWithImageFileThreadSafe(alphaName);
    }

    {
      // The flag and the push share one lock, so a waiter that sees decoded set also finds the
      // request in the response queue.
      std::lock_guard<std::mutex> responseLock(_responseMutex);
      request->decoded = true;
      _responseQueue.push_back(request);
    }
    _responseCondition.notify_all();
  }
}

// Waits for a queued load of this file and delivers it. False means that no such request exists or
// that the loader was told to quit, and the caller then loads the file itself. True says only that
// the delivery ran, not that it gave a texture. Callbacks of other decoded requests run inside
// this call too.
bool TextureCache::finishPendingLoad(const std::string& fullPath) {
  AsyncStruct* pending = nullptr;
  for (AsyncStruct* request : _asyncStructQueue) {
    if (request->filename == fullPath) {
      pending = request;
      break;
    }
  }
  if (pending == nullptr) return false;
  {
    std::unique_lock<std::mutex> lock(_responseMutex);
    // The loader takes requests in order, so every earlier one is decoded by then.
    while (!pending->decoded) {
      if (_needQuit) return false;
      // Quitting does not signal this condition, so the wait is bounded to let the loop look at
      // _needQuit again.
      _responseCondition.wait_for(lock, std::chrono::milliseconds(50));
    }
  }
  addImageAsyncCallBack(0);
  return true;
}

// Delivers whatever is decoded, in request order. With A, B and C pending and A and B decoded, one
// run delivers two, leaves the count at 1 and stays scheduled for C.
void TextureCache::addImageAsyncCallBack(float /*dt*/) {
  while (true) {
    AsyncStruct* request = nullptr;
    {
      // The lock ends before the callback runs, because a callback may call addImage, which can
      // re-enter this method through finishPendingLoad and take the same mutex. The request is off
      // both queues by then, so it is not delivered twice.
      std::lock_guard<std::mutex> lock(_responseMutex);
      if (_responseQueue.empty()) break;
      request = _responseQueue.front();
      _responseQueue.pop_front();
      // Both queues hold the requests in the same order.
      _asyncStructQueue.pop_front();
    }

    Texture2D* texture = nullptr;
    // Two requests for one file are both decoded, but the second finds the first one's texture
    // here and shares it.
    const auto found = _textures.find(request->filename);
    if (found != _textures.end() && found->second != nullptr) {
      texture = found->second;
    } else if (request->loadSuccess) {
      texture = new Texture2D();
      if (texture->initWithImage(&request->image, request->pixelFormat)) {
        _textures[request->filename] = texture;
        // The cache keeps the creation reference; the callback may keep one
        // more, or let the pooled one lapse after the frame.
        texture->retain();
        texture->autorelease();
        if (request->imageAlpha.getFileType() == Image::Format::ETC) {
          attachAlphaTexture(texture, &request->imageAlpha, request->pixelFormat);
        }
      } else {
        // A texture that could not be uploaded is neither cached nor handed out.
        texture->release();
        texture = nullptr;
      }
    }
    if (request->callback) request->callback(texture);
    delete request;
    // Counted down after the callback: a callback that queues another file sees a count above zero
    // and does not schedule this method again.
    --_asyncRefCount;
  }
  if (_asyncRefCount == 0) {
    Director::getInstance()->getScheduler()->unschedule(
        static_cast<SEL_SCHEDULE>(&TextureCache::addImageAsyncCallBack), this);
  }
}

void TextureCache::unbindImageAsync(const std::string& callbackKey) {
  for (AsyncStruct* request : _asyncStructQueue) {
    // The request stays queued and its texture can still reach the cache; only the notification is
    // dropped. Every request with this key is unbound, not just the first.
    if (request->callbackKey == callbackKey) request->callback = nullptr;
  }
}

void TextureCache::unbindAllImageAsync() {
  for (AsyncStruct* request : _asyncStructQueue) request->callback = nullptr;
}

void TextureCache::waitForQuit() {
  noteCall("waitForQuit");
  {
    std::lock_guard<std::mutex> lock(_requestMutex);
    _needQuit = true;
  }
  _sleepCondition.notify_one();
  // The join lasts until a decode in progress has finished. Requests left undelivered stay in
  // _asyncStructQueue for the destructor to free.
  if (_loadingThread != nullptr && _loadingThread->joinable()) _loadingThread->join();
}

// ---- Look-ups and removal ----

std::unordered_map<std::string, Texture2D*>::const_iterator TextureCache::findEntry(
    const std::string& key) const {
  auto found = _textures.find(key);
  // The key is tried as given first, since addImage with an image stores under any string. A short
  // file name then matches through its full path.
  if (found == _textures.end()) found = _textures.find(files()->fullPathForFilename(key));
  return found;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
  const auto found = findEntry(key);
  return found == _textures.end() ? nullptr : found->second;
}

void TextureCache::removeAllTextures() {
  for (auto& entry : _textures) entry.second->release();
  _textures.clear();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    // A count of 1 is the cache's own reference, so nobody else holds the texture. One just
    // delivered asynchronously also has a pooled reference, so it survives until the pool drains.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeTexture(Texture2D* texture) {
  if (texture == nullptr) return;
  for (auto it = _textures.begin(); it != _textures.end(); ++it) {
    if (it->second == texture) {
      texture->release();
      _textures.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& key) {
  const auto found = findEntry(key);
  if (found == _textures.end()) return;
  found->second->release();
  _textures.erase(found);
}

// Searches by pointer and returns the key. For a texture added from an image that is whatever key
// the caller chose; a texture not held here gives an empty string.
std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
  for (const auto& entry : _textures) {
    if (entry.second == texture) return entry.first;
  }
  return {};
}

bool TextureCache::reloadTexture(const std::string& fileName) {
  const std::string fullPath = files()->fullPathForFilename(fileName);
  if (fullPath.empty()) return false;
  const auto found = _textures.find(fullPath);
  // A file not cached yet is simply loaded. Otherwise the same texture object is filled again, so
  // its holders get the new pixels without fetching it anew.
  if (found == _textures.end() || found->second == nullptr) return addImage(fullPath) != nullptr;
  auto* image = new Image();
  const bool result = image->initWithImageFile(fullPath) && found->second->initWithImage(image);
  image->release();
  return result;
}

void TextureCache::renameTextureWithKey(const std::string& srcName, const std::string& dstName) {
  const auto found = findEntry(srcName);
  if (found == _textures.end()) return;
  Texture2D* texture = found->second;
  const std::string fullPath = files()->fullPathForFilename(dstName);
  auto* image = new Image();
  // The new file's pixels go into the same texture object, whose reference moves with it from the
  // old key to the new one. If the file cannot be read, key and pixels both stay.
  if (image->initWithImageFile(dstName)) {
    texture->initWithImage(image);
    _textures.erase(found);
    _textures[fullPath] = texture;
  }
  image->release();
}

void TextureCache::setETC1AlphaFileSuffix(const std::string& suffix) { s_etc1AlphaFileSuffix = suffix; }

std::string TextureCache::getETC1AlphaFileSuffix() { return s_etc1AlphaFileSuffix; }

std::string TextureCache::getCachedTextureInfo() const {
  std::string info;
  uint32_t totalBytes = 0;
  for (const auto& [key, texture] : _textures) {
    const auto bitsPerPixel = static_cast<uint32_t>(texture->getBitsPerPixelForFormat());
    // The shift by 13 below divides by 8 and by 1024: 256 x 256 at 32 bits per pixel is 2097152
    // bits, shown as 256 KB. Alpha companions are not counted.
    const uint32_t bits = static_cast<uint32_t>(texture->getPixelsWide()) * bitsPerPixel *
                          static_cast<uint32_t>(texture->getPixelsHigh());
    totalBytes += bits / 8;
    std::vector<char> line(4096, '\0');
    std::snprintf(line.data(), line.size(), "\"%s\" rc=%lu id=%p %lu x %lu @ %ld bpp => %lu KB\n",
                  key.c_str(), static_cast<unsigned long>(texture->getReferenceCount()),
                  static_cast<void*>(texture->getBackendTexture()),
                  static_cast<unsigned long>(texture->getPixelsWide()),
                  static_cast<unsigned long>(texture->getPixelsHigh()), static_cast<long>(bitsPerPixel),
                  static_cast<unsigned long>(bits >> 13));
    info += line.data();
  }
  char summary[160];
  std::snprintf(summary, sizeof(summary), "TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n",
                static_cast<long>(_textures.size()), static_cast<unsigned long>(totalBytes >> 10),
                static_cast<double>(static_cast<float>(totalBytes) / (1024.0f * 1024.0f)));
  info += summary;
  return info;
}

}  // namespace engine
