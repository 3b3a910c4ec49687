/*
 * Prepares the texture, cell step and program state, then has the subclass build its mesh through
 * calculateVertexPoints. In a frame, beforeDraw comes first, then the subtree's commands, then
 * afterDraw, because onAfterDraw puts back the state that onBeforeDraw saved. uploadMesh and
 * queueMesh serve the subclass's blit and share one draw command, whose pipeline uses the program
 * state made at initialisation.
 */
#include "engine/2d/GridBase.h"

#include <cstdlib>
#include <new>

#include "engine/2d/Camera.h"
#include "engine/2d/NodeProgramState.h"
#include "engine/2d/RenderTargetTexture.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/Utils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"
#include "engine/renderer/backend/TextureBackend.h"
#include "engine/renderer/backend/TextureDescriptor.h"

namespace engine {

namespace {
// Position (3 floats) then texture coordinate (2 floats).
constexpr size_t kFloatsPerVertex = 5;
// Five floats make 20 bytes; the texture coordinate starts at byte 12, after the three position
// floats, as the attribute layout in initWithSize states.
constexpr size_t kVertexSize = kFloatsPerVertex * sizeof(float);
}  // namespace

GridBase::~GridBase() {
  std::free(_vertexBuffer);
  if (_texture != nullptr) _texture->release();
  if (_programState != nullptr) _programState->release();
}

bool GridBase::initWithSize(const Size& gridSize) { return initWithSize(gridSize, Rect::ZERO); }

bool GridBase::initWithSize(const Size& gridSize, const Rect& rect) {
  const Size window = Director::getInstance()->getWinSizeInPixels();
  const int width = nextPOT(static_cast<int>(static_cast<long>(window.width)));
  const int height = nextPOT(static_cast<int>(static_cast<long>(window.height)));

  Texture2D* texture = newRenderTargetTexture(backend::PixelFormat::RGBA8888, width, height, false);
  if (texture == nullptr) return false;

  // This overload retains the texture, so the release that follows drops only the local reference
  // and leaves the grid's own.
  initWithSize(gridSize, texture, false, rect);
  texture->release();
  return true;
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped) {
  return initWithSize(gridSize, texture, flipped, Rect::ZERO);
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
  _active = false;
  _reuseGrid = 0;
  _gridSize = gridSize;
  // Retaining before releasing matters when the grid is initialised again with the texture it
  // already holds: the other order could destroy it in between.
  if (texture != nullptr) texture->retain();
  if (_texture != nullptr) _texture->release();
  _texture = texture;
  // Textures drawn into keep their rows upside down compared with loaded images.
  _isTextureFlipped = !flipped;
  _gridRect = rect.equals(Rect::ZERO) ? Rect(Vec2::ZERO, _texture->getContentSize()) : rect;
  // The size of one cell: a rectangle of 480 × 320 with 8 × 4 cells gives a step of 60 × 80.
  _step = Vec2(_gridRect.size.width / _gridSize.width, _gridRect.size.height / _gridSize.height);

  if (_programState != nullptr) _programState->release();
  _programState = newNodeProgramState(backend::ProgramType::POSITION_TEXTURE,
                                      {{"a_position", backend::VertexFormat::FLOAT3, 0, false},
                                       {"a_texCoord", backend::VertexFormat::FLOAT2, 12, false}},
                                      kVertexSize);
  // The draw command must be given the new program state each time, since the previous one has
  // just been released.
  _drawCommand.getPipelineDescriptor().programState = _programState;
  _mvpMatrixLocation = _programState->getUniformLocation("u_MVPMatrix");
  _textureLocation = _programState->getUniformLocation("u_texture");

  // Comes after the texture, flip state, rectangle and step are set, as the mesh is computed from
  // them. The call is virtual, which works here because initialisation runs after construction.
  calculateVertexPoints();
  updateBlendState();
  return true;
}

// Only a real change marks the scene as changed, but every call with false sets the director's
// projection again, even on a grid that is already inactive.
void GridBase::setActive(bool active) {
  if (active != _active) noteSceneChanged();
  _active = active;
  if (!active) {
    Director* director = Director::getInstance();
    director->setProjection(director->getProjection());
  }
}

void GridBase::setTextureFlipped(bool flipped) {
  if (_isTextureFlipped == flipped) return;
  noteSceneChanged();
  _isTextureFlipped = flipped;
  calculateVertexPoints();
}

// Premultiplied texels already carry their alpha, so blending must not multiply by it again.
void GridBase::updateBlendState() {
  _blendFunc = _texture != nullptr && _texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                                        : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// Replaces the top projection matrix and also resets the modelview, so one unit is one window
// pixel with the origin in the bottom left corner.
void GridBase::set2DProjection() {
  Director* director = Director::getInstance();
  const Size size = director->getWinSizeInPixels();
  director->loadIdentityMatrix(MATRIX_STACK_TYPE::PROJECTION);
  Mat4 orthographic;
  Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1, 1, &orthographic);
  director->multiplyMatrix(MATRIX_STACK_TYPE::PROJECTION, orthographic);
  director->loadIdentityMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

// From pushGroup until popGroup in afterDraw, added commands land in this group's queue. The
// callback is queued first, so the render target has been switched before the subtree's commands
// run. It captures this, so the grid must live until the renderer has executed the queue.
void GridBase::beforeDraw() {
  Renderer* renderer = Director::getInstance()->getRenderer();
  _groupCommand.init(0);
  renderer->addCommand(&_groupCommand);
  renderer->pushGroup(_groupCommand.getRenderQueueID());

  _beforeDrawCommand.init(0);
  _beforeDrawCommand.func = [this] { onBeforeDraw(); };
  renderer->addCommand(&_beforeDrawCommand);
  renderer->clear(ClearFlag::COLOR, _clearColor, 1.0f, 0, 0.0f);
}

void GridBase::onBeforeDraw() {
  Director* director = Director::getInstance();
  Renderer* renderer = director->getRenderer();
  // Kept so that onAfterDraw can have the director set up its projection again; set2DProjection
  // overwrites the matrices without saving them.
  _directorProjection = static_cast<int>(director->getProjection());
  set2DProjection();
  const Size size = director->getWinSizeInPixels();
  renderer->setViewPort(0, 0, static_cast<int>(size.width), static_cast<int>(size.height));
  _oldColorAttachment = renderer->getColorAttachment();
  _oldDepthAttachment = renderer->getDepthAttachment();
  _oldStencilAttachment = renderer->getStencilAttachment();
  _oldRenderTargetFlags = renderer->getRenderTargetFlag();
  // Only a colour attachment is bound, so the subtree is drawn without depth or stencil buffers.
  renderer->setRenderTarget(RenderTargetFlag::COLOR, _texture->getBackendTexture(), nullptr, nullptr);
}

// The restoring callback is added before popGroup and so ends the group, after the subtree. The
// blit commands go to the enclosing queue and therefore draw to the previous render target. blit
// is called directly and records the mesh now, while beforeBlit and afterBlit are queued on either
// side of it, so their state changes surround the draw at render time.
void GridBase::afterDraw(Node* /*target*/) {
  Renderer* renderer = Director::getInstance()->getRenderer();
  _afterDrawCommand.init(0);
  _afterDrawCommand.func = [this] { onAfterDraw(); };
  renderer->addCommand(&_afterDrawCommand);
  renderer->popGroup();

  _beforeBlitCommand.init(0);
  _beforeBlitCommand.func = [this] { beforeBlit(); };
  renderer->addCommand(&_beforeBlitCommand);
  blit();
  _afterBlitCommand.init(0);
  _afterBlitCommand.func = [this] { afterBlit(); };
  renderer->addCommand(&_afterBlitCommand);
}

void GridBase::onAfterDraw() {
  Director* director = Director::getInstance();
  Renderer* renderer = director->getRenderer();
  director->setProjection(static_cast<Director::Projection>(_directorProjection));
  // The viewport returns to the camera's default one; unlike the attachments, it is not saved in
  // onBeforeDraw.
  const Viewport& viewport = Camera::getDefaultViewport();
  renderer->setViewPort(viewport.x, viewport.y, static_cast<int>(viewport.width),
                        static_cast<int>(viewport.height));
  renderer->setRenderTarget(_oldRenderTargetFlags, _oldColorAttachment, _oldDepthAttachment,
                            _oldStencilAttachment);
}

// createBuffers sizes the memory copy and both GPU buffers for the given counts. Later calls
// without it must keep to those counts, as the copy loop does not check them. For 12 vertices the
// buffer takes 240 bytes.
void GridBase::uploadMesh(const float* positions, const float* texCoords, int vertexCount,
                          const uint16_t* indices, int indexCount, bool createBuffers) {
  const size_t vertices = static_cast<size_t>(vertexCount);
  if (createBuffers) {
    std::free(_vertexBuffer);
    _vertexBuffer = static_cast<float*>(std::malloc(vertices * kVertexSize));
    _drawCommand.createVertexBuffer(kVertexSize, vertices, CustomCommand::BufferUsage::DYNAMIC);
    _drawCommand.createIndexBuffer(CustomCommand::IndexFormat::U_SHORT, static_cast<size_t>(indexCount),
                                   CustomCommand::BufferUsage::DYNAMIC);
  }
  if (_vertexBuffer == nullptr) return;
  for (size_t i = 0; i < vertices; ++i) {
    float* record = _vertexBuffer + i * kFloatsPerVertex;
    record[0] = positions[i * 3];
    record[1] = positions[i * 3 + 1];
    record[2] = positions[i * 3 + 2];
    // Without texture coordinates, the ones already in the records stay, so only the positions
    // change.
    if (texCoords != nullptr) {
      record[3] = texCoords[i * 2];
      record[4] = texCoords[i * 2 + 1];
    }
  }
  _drawCommand.updateVertexBuffer(_vertexBuffer, vertices * kVertexSize);
  _drawCommand.updateIndexBuffer(indices, static_cast<size_t>(indexCount) * sizeof(uint16_t));
}

// The matrix is read while the tree is visited, so the mesh uses the projection in force at that
// moment, not the one onBeforeDraw loads later for the subtree.
void GridBase::queueMesh() {
  Director* director = Director::getInstance();
  director->getRenderer()->addCommand(&_drawCommand);
  // The vertices are in the grid's own space: only the projection applies.
  const Mat4& projection = director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  _programState->setUniform(_mvpMatrixLocation, projection.m, sizeof(projection.m));
  _programState->setTexture(_textureLocation, 0, _texture->getBackendTexture());
}

}  // namespace engine
