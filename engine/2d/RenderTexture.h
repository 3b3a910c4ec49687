// An off-screen render target that is itself a node: a colour texture (and on
// request a depth-stencil texture) of fixed pixel size, shown through a Sprite
// child. Nodes are drawn into it between begin and end; like all drawing this
// is deferred, so begin and end queue commands that switch the renderer's
// target, viewport and matrices when the frame renders. The texture can be
// read back into an Image or saved as a PNG or JPEG file.
//
// One begin/end pair and one save per render texture per frame: the commands
// and the saved renderer state exist once per object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderFlags.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace engine {

class Sprite;
class Texture2D;
namespace backend {
class TextureBackend;
}

class RenderTexture : public Node {
 public:
  // Called once the file is written or has failed: written says which.
  using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath, bool written)>;

  static RenderTexture* create(int width, int height);
  // The colour texture is RGBA8888 whatever format is asked for.
  static RenderTexture* create(int width, int height, backend::PixelFormat format);
  // D24S8 is the only depth-stencil format honoured.
  static RenderTexture* create(int width, int height, backend::PixelFormat format,
                               backend::PixelFormat depthStencilFormat);

  ~RenderTexture() override;

  bool initWithWidthAndHeight(int width, int height, backend::PixelFormat format);
  bool initWithWidthAndHeight(int width, int height, backend::PixelFormat format,
                              backend::PixelFormat depthStencilFormat);

  virtual void begin();
  virtual void beginWithClear(float r, float g, float b, float a);
  virtual void beginWithClear(float r, float g, float b, float a, float depthValue);
  virtual void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
  virtual void end();
  virtual void setClearDepth(float clearDepth) { _clearDepth = clearDepth; }
  virtual void setClearStencil(int clearStencil) { _clearStencil = clearStencil; }
  virtual void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue,
                              ClearFlag flags);

  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  using Node::visit;
  // With auto-draw on, renders every other child into the texture.
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;

  // A begin with a clear of the colour, then an end.
  void clear(float r, float g, float b, float a);
  // Queues a clear of the colour texture to transparent black.
  void clearColorAttachment();

  // Reads the texture back; the callback owns the image. Nothing happens
  // without a colour texture.
  void newImage(const std::function<void(Image*)>& callback, bool flipImage = true);

  // The file name's extension chooses the format; a relative name lands in
  // the writable folder. Saved pixels are straight (not premultiplied) alpha.
  bool saveToFile(const std::string& fileName, bool isRGBA = true, SaveCallback callback = nullptr);
  bool saveToFile(const std::string& fileName, Image::Format format, bool isRGBA = true,
                  SaveCallback callback = nullptr);
  // Always below the writable folder, even for an absolute name.
  bool saveToFileAsNonPMA(const std::string& fileName, bool isRGBA = true, SaveCallback callback = nullptr);
  bool saveToFileAsNonPMA(const std::string& fileName, Image::Format format, bool isRGBA,
                          SaveCallback callback);

  void setClearFlags(ClearFlag flags);
  ClearFlag getClearFlags() const { return _clearFlags; }
  void setClearColor(const Color4F& color) { _clearColor = color; }
  const Color4F& getClearColor() const { return _clearColor; }
  float getClearDepth() const { return _clearDepth; }
  int getClearStencil() const { return _clearStencil; }
  bool isAutoDraw() const { return _autoDraw; }
  void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
  void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }
  Sprite* getSprite() const { return _sprite; }
  // Retained.
  void setSprite(Sprite* sprite);
  Texture2D* getTexture() const { return _texture; }
  Texture2D* getDepthStencilTexture() const { return _depthStencilTexture; }
  RenderTargetFlag getRenderTargetFlags() const { return _renderTargetFlags; }
  const Rect& getFullViewport() const { return _fullViewport; }
  void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);

 protected:
  RenderTexture() = default;

  void onBegin();
  void onEnd();
  // Reads the texture back, writes the file and tells the callback whether it was written.
  void onSaveToFile(const std::string& fullPath, bool isRGBA);
  // The projection that maps the window's coordinates onto the texture.
  void adjustProjectionToTexture();
  bool queueSave(const std::string& fullPath, bool isRGBA, SaveCallback callback);

  bool _keepMatrix = false;
  Rect _rtTextureRect;
  Rect _fullRect;
  Rect _fullViewport;
  Renderer::ViewPort _oldViewport;
  Texture2D* _texture = nullptr;              // owned through the sprite
  Texture2D* _depthStencilTexture = nullptr;  // one reference
  backend::TextureBackend* _oldColorAttachment = nullptr;
  backend::TextureBackend* _oldDepthAttachment = nullptr;
  backend::TextureBackend* _oldStencilAttachment = nullptr;
  RenderTargetFlag _renderTargetFlags = RenderTargetFlag::COLOR;
  RenderTargetFlag _oldRenderTargetFlags = RenderTargetFlag::COLOR;
  Color4F _clearColor{0.0f, 0.0f, 0.0f, 0.0f};
  float _clearDepth = 1.0f;
  int _clearStencil = 0;
  bool _autoDraw = false;
  ClearFlag _clearFlags = ClearFlag::NONE;
  Sprite* _sprite = nullptr;  // retained
  GroupCommand _groupCommand;
  CallbackCommand _beginCommand;
  CallbackCommand _endCommand;
  CallbackCommand _clearAttachmentBeginCommand;
  CallbackCommand _clearAttachmentEndCommand;
  CallbackCommand _saveToFileCommand;
  SaveCallback _saveFileCallback;
  Mat4 _oldTransMatrix;
  Mat4 _oldProjMatrix;
  Mat4 _transformMatrix;
  Mat4 _projectionMatrix;
};

}  // namespace engine
