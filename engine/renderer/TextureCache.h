// Maps image files to textures so each file is decoded and uploaded once.
//
// Files can also be decoded on one background loader thread; the textures
// are then made on the main thread by a pump the scheduler runs every frame
// while requests are pending, and callbacks run there, in request order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/base/CallProbe.h"
#include "engine/base/Ref.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

class Image;

// The probe names waitForQuit, so a director's shutdown order can be watched.
class TextureCache : public Ref, public CallProbe {
 public:
  // The suffix of an ETC texture's alpha companion file.
  static std::string s_etc1AlphaFileSuffix;

  TextureCache();
  ~TextureCache() override;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  virtual std::string getDescription() const;

  // The cached texture (no new reference), or null when the file cannot be
  // found or decoded. A file the loader thread is decoding is not decoded
  // again: the call waits for the loader and delivers its work so far.
  Texture2D* addImage(const std::string& path);
  // Cached under the key as given.
  Texture2D* addImage(Image* image, const std::string& key);

  // The callback runs on the main thread with the texture, or null.
  virtual void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
  void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback,
                     const std::string& callbackKey);
  // The loads go on and their textures are cached; only the callbacks are dropped.
  virtual void unbindImageAsync(const std::string& callbackKey);
  virtual void unbindAllImageAsync();

  // Keys are tried as given first, then as full paths.
  Texture2D* getTextureForKey(const std::string& key) const;
  bool reloadTexture(const std::string& fileName);
  void removeAllTextures();
  // Drops the textures that only the cache still holds.
  void removeUnusedTextures();
  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& key);
  void renameTextureWithKey(const std::string& srcName, const std::string& dstName);

  static void setETC1AlphaFileSuffix(const std::string& suffix);
  static std::string getETC1AlphaFileSuffix();

  // The key of the first entry holding the texture, or empty.
  std::string getTextureFilePath(Texture2D* texture) const;
  // One line per texture and a total, for the console and memory purges.
  std::string getCachedTextureInfo() const;

  // Stops and joins the loader thread; later requests wait forever.
  void waitForQuit();

 private:
  struct AsyncStruct;

  // A texture made from the image with the default alpha format and cached
  // under the key; null when the image cannot be uploaded.
  Texture2D* storeNewTexture(Image* image, const std::string& key);
  void loadImage();
  void addImageAsyncCallBack(float dt);
  // Waits until the loader has decoded the pending request for the file, then
  // delivers every decoded request in order. False when none is pending or
  // the loader has stopped.
  bool finishPendingLoad(const std::string& fullPath);
  // Attaches the decoded "@alpha" companion of an ETC texture; a failure
  // leaves the texture without one.
  static void attachAlphaTexture(Texture2D* texture, Image* alphaImage, Texture2D::PixelFormat format);
  std::unordered_map<std::string, Texture2D*>::const_iterator findEntry(const std::string& key) const;

  std::thread* _loadingThread = nullptr;
  std::deque<AsyncStruct*> _asyncStructQueue;
  std::deque<AsyncStruct*> _requestQueue;
  std::deque<AsyncStruct*> _responseQueue;
  std::mutex _requestMutex;
  std::mutex _responseMutex;
  std::condition_variable _sleepCondition;
  // Signalled, under the response mutex, when a decoded request is queued.
  std::condition_variable _responseCondition;
  std::atomic<bool> _needQuit{false};
  int32_t _asyncRefCount = 0;
  std::unordered_map<std::string, Texture2D*> _textures;
};

}  // namespace engine
