// One pose of a character: an image, how it is placed and shown, the paths of
// its files and, once loaded, its texture. Backdrop poses are poses of the
// backdrop character; they keep their files directly in the backdrop folder.
//
// An ordinary pose owns the folder named by its id with "image.png",
// "original.png", "edited.png" and the metadata file "image.json"; a backdrop
// pose uses "<id>.png" for the three images and "<id>.json". The metadata file
// holds only "resource": an image of the bundle's "custom/" folder that supplies
// the pose and is copied into the caches folder. Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "script/PEObject.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

class PEPoseImage : public PEObject {
 public:
  // Ids of a project's own poses count up from here; the program editor resets
  // lastId to it for every opened project.
  static constexpr int32_t kFirstProjectId = 10000000;

  // A pose with its own folder; an empty name becomes the default name. With
  // autorelease the pose goes into the script autorelease pool, otherwise the
  // caller owns its one reference.
  static PEPoseImage* create(const std::string& directory, int32_t id, const std::string& name,
                             bool autorelease);
  // A backdrop pose whose files lie in the backdrop folder itself.
  static PEPoseImage* createBackdrop(const std::string& directory, int32_t id, const std::string& name,
                                     bool autorelease);
  // The next id, in the folder `baseDirectory` + id (the base ends with '/'); autoreleased.
  static PEPoseImage* createWithNextId(const std::string& baseDirectory);
  // The next id, files in the backdrop folder; autoreleased.
  static PEPoseImage* createBackdropWithNextId(const std::string& directory);

  // "Pose" / "Backdrop" in the current language, followed by id - 10,000,000 for
  // the ids of a project's own poses.
  static std::string defaultPoseName(int32_t id);
  static std::string defaultBackdropName(int32_t id);

  // The highest pose id handed out or seen.
  static int32_t getLastId() { return lastId.load(); }
  static void setLastId(int32_t id) { lastId.store(id); }

  const char* className() const override { return "PEPoseImage"; }

  std::string defaultName() const;
  const std::string& getName() const { return _name; }
  // Stores the name (empty: the default name) and the placeholder colour made from it.
  void setName(const std::string& name);
  bool isBackdrop() const { return _backdrop; }
  void setBackdrop(bool backdrop) { _backdrop = backdrop; }

  // The pose's image file if it exists, else the resource copy if that exists,
  // else the image file's path.
  std::string getImagePath() const;
  bool getImageExists() const { return _imageExists; }
  void setImageExists(bool exists) { _imageExists = exists; }
  void refreshImageExists();

  // Loads the texture once (the pose holds a reference on it) and takes its size.
  engine::Texture2D* getTexture();
  // Drops the texture from the cache and loads the image again.
  engine::Texture2D* reloadTexture();
  // Removes the cache entries of the three image files; the pose keeps its texture.
  void evictTextures();

  // Dresses the sprite (a new one when null) with the pose's texture or, without
  // one, a placeholder rectangle, and the pose's anchor, rotation and mirroring.
  engine::Sprite* applyToSprite(engine::Sprite* sprite);
  // A new sprite of the image, scaled down to fit width × height points.
  engine::Sprite* createIconSprite(float width, float height);

  // Records the bundle image that supplies the pose, and writes it to the
  // metadata file unless that names one already. Only relative names without
  // ".." parts are taken; any other name counts as none and is logged. False
  // when the metadata file had to be written and could not be (errno says
  // why); the name is recorded all the same.
  bool setResource(const std::string& resource);
  // Records the name as setResource does, without writing anything: for a
  // pose put back as it was before a save that failed.
  void recordResource(const std::string& resource);
  // setResource, then copies the bundle image into the caches folder unless
  // (without force) the pose already has an image. False when the metadata
  // file could not be written.
  bool installResource(const std::string& resource, bool force);
  // Copies the metadata file's resource image to the image path when the pose
  // has no image file.
  void materializeResource();
  // A copy with the next id and its own folder beside this pose's folder, files
  // and settings copied; autoreleased.
  PEPoseImage* duplicate() const;
  // Removes the image files, and the folder when nothing else is left in it.
  void deleteFiles();

  const std::string& getDirectory() const { return _directory; }
  int32_t getId() const { return _id; }
  const std::string& getOriginalPath() const { return _originalPath; }
  const std::string& getEditedPath() const { return _editedPath; }
  const std::string& getImagePathField() const { return _imagePath; }
  const std::string& getMetadataPath() const { return _metadataPath; }
  const std::string& getResource() const { return _resource; }
  const std::string& getResourcePath() const { return _resourcePath; }
  engine::Texture2D* getLoadedTexture() const { return _texture; }
  const engine::Color3B& getColor() const { return _color; }

  // What the pose editors' saves change of a pose, taken before a save: one
  // that fails puts it back, so that nothing of the unsaved edits reaches
  // the work (its next save, or a child who leaves without them).
  struct EditedFields {
    engine::Vec2 anchor;
    engine::Vec2 scroll;
    engine::Size size;
    float scale = 1.0f;
    float brightness = 1.0f;
    float rotation = 0.0f;
    float editorRotation = 0.0f;
    float quality = 1.0f;
    bool canFlipX = false;
    bool autoRotate = false;
    bool isFlippedX = false;
    bool isFlippedY = false;
    bool backdrop = false;
    bool imageExists = false;
    int32_t hitShape = 0;
    std::string resource;
  };
  EditedFields editedFields() const;
  // Puts the fields back, the resource without writing the metadata file.
  void restoreEditedFields(const EditedFields& fields);

  // Settings stored with the character.
  float brightness = 1.0f;
  float duration = 0.5f;
  float rotation = 0.0f;
  float editorRotation = 0.0f;
  engine::Vec2 scroll;
  float scale = 1.0f;
  engine::Vec2 anchor{0.5f, 0.5f};
  engine::Size size;
  bool canFlipX = false;
  bool autoRotate = false;
  bool isFlippedX = false;
  bool isFlippedY = false;
  bool isProtected = false;
  int32_t hitShape = 0;
  float hitShapeScaleX = 1.0f;
  float hitShapeScaleY = 1.0f;
  float quality = 1.0f;
  int64_t updatedAt = 0;

 private:
  PEPoseImage(const std::string& directory, int32_t id, const std::string& name, const std::string& imagePath,
              const std::string& originalPath, const std::string& editedPath,
              const std::string& metadataPath);
  ~PEPoseImage() override;

  // Rotation, mirroring and the backdrop brightness, shared by sprites and icons.
  void applyLook(engine::Sprite* sprite) const;

  // Atomic: packages are collected on worker threads, which make poses too.
  static std::atomic<int32_t> lastId;

  std::string _directory;
  int32_t _id;
  std::string _name;
  std::string _originalPath;
  std::string _editedPath;
  std::string _imagePath;
  std::string _metadataPath;
  std::string _resource;
  std::string _resourcePath;
  bool _imageExists = false;
  engine::Texture2D* _texture = nullptr;
  bool _backdrop = false;
  engine::Color3B _color{255, 255, 255};
};
