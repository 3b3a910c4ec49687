// Turns the render commands of a frame into work on the graphics backend.
// Commands are sorted per queue, consecutive triangles of one material are
// merged into one draw with vertices transformed on the CPU, and every draw
// starts from the renderer's render-pass, depth, stencil and scissor state.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/CallProbe.h"
#include "engine/base/Color.h"
#include "engine/base/VertexTypes.h"
#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/renderer/RenderFlags.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/TexelsOnPixels.h"
#include "engine/renderer/TriangleBufferPool.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/DepthStencilDescriptor.h"
#include "engine/renderer/backend/PipelineDescriptor.h"
#include "engine/renderer/backend/RenderPassDescriptor.h"

namespace engine {

class CallbackCommand;
class CustomCommand;
class GroupCommandManager;
class RenderCommand;
class Texture2D;
class TrianglesCommand;

namespace backend {
class Buffer;
class CommandBuffer;
class RenderPipeline;
class TextureBackend;
}  // namespace backend

// Names the calls of the frame (init, beginFrame, clear, clearDrawStats,
// render, endFrame) through its probe, so the frame loop can be watched.
class Renderer : public CallProbe {
 public:
  // The most vertices and indices one flush of triangles can take.
  static constexpr int VBO_SIZE = static_cast<int>(TriangleBufferPool::VERTICES_PER_PAIR);
  static constexpr int INDEX_VBO_SIZE = static_cast<int>(TriangleBufferPool::INDICES_PER_PAIR);
  static constexpr int BATCH_TRIAGCOMMAND_RESERVED_SIZE = 64;

  static constexpr ClearFlag CLEAR_COLOR = ClearFlag::COLOR;
  static constexpr ClearFlag CLEAR_DEPTH = ClearFlag::DEPTH;
  static constexpr ClearFlag CLEAR_STENCIL = ClearFlag::STENCIL;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Binds to the graphics device once a window exists.
  void init();
  void beginFrame();
  // Ends the frame and rewinds to the first buffer pair.
  void endFrame();

  // Adds to the queue on top of the group stack.
  void addCommand(RenderCommand* command);
  void addCommand(RenderCommand* command, int renderQueueID);
  void pushGroup(int renderQueueID);
  void popGroup();
  // A new empty queue; its index is its id.
  int createRenderQueue();

  // Sorts every queue, draws queue 0 (and the groups it reaches) and empties
  // every queue; while a recording is open, keeps them for it instead.
  void render();

  // A frame that would draw the same pixels as the last one drawn need not be
  // drawn. Between beginRecording and endRecording every render() keeps its
  // queues instead of drawing them; endRecording tells whether what was kept
  // differs from the last drawn recording: other commands, vertices,
  // transforms, textures, uniforms or viewport, any upload into a buffer or a
  // texture since, or a redraw asked for. Then either drawRecording draws the
  // kept work in order, or dropRecording forgets it.
  void beginRecording();
  bool endRecording();
  void drawRecording();
  // Also ends a recording still open.
  void dropRecording();
  // How many changes were noted since the last recording's visit. When they
  // are at least half as many as the commands that recording held, and those
  // are many, nearly everything moved: the open recording is drawn without a
  // record written or compared, and the next one has nothing to compare with.
  void setChangesSinceLastFrame(uint64_t changes) { _changesSinceLastFrame = changes; }
  // Whether the last endRecording compared its record with the last drawn
  // frame's; not when either was drawn without one.
  bool comparedLastRecording() const { return _comparedLastRecording; }
  bool isRecording() const { return _recording; }
  // Whether the open recording is drawn whatever it holds: a redraw was asked
  // for, something was uploaded since the last drawn frame, or work was
  // queued before the recording began.
  bool mustDrawRecording() const;
  // The next recording is drawn whatever it holds: the window was exposed,
  // resized or refocused, or something is about to read the screen back.
  void requestRedraw() { _redrawRequested = true; }

  // Parts of the window, in pixels with the origin at the bottom left; or all of it.
  struct ScreenDamage {
    bool whole = true;
    backend::CommandBuffer::ScreenRects rects;
    bool operator==(const ScreenDamage&) const = default;
  };
  // Where the last drawn recording differed from the frame drawn before it:
  // the commands whose bytes changed, where they lay then and lie now, as a
  // few rectangles holding those places (see mtl::ScissorRegion). The screen is
  // drawn and presented only there. The whole screen when anything
  // else differed: the commands themselves, their number or order, a viewport,
  // projection or clear, an upload, a render target drawn into, a redraw asked
  // for, or no record of the frame before.
  const ScreenDamage& getLastDamage() const { return _lastDamage; }
  // Whether a recording that changed part of the screen may draw only that
  // part; not while something is drawn over each frame after it.
  void setPartialFrames(bool allowed) { _partialFrames = allowed; }
  // Empties every queue and frees the commands queued by clear.
  void clean();
  // Draws the queued triangles now.
  void flush();

  // Queues a clear of the flagged attachments at globalOrder.
  void clear(ClearFlag flags, const Color4F& color, float depth, unsigned int stencil, float globalOrder);
  void setRenderTarget(RenderTargetFlag flags, backend::TextureBackend* colorAttachment,
                       backend::TextureBackend* depthAttachment, backend::TextureBackend* stencilAttachment);
  // The same with engine textures: their backend textures, none for a null
  // texture. A template so that calls with literal nulls keep meaning the form above.
  template <class Texture>
  requires std::same_as<Texture, Texture2D>
  void setRenderTarget(RenderTargetFlag flags, Texture* colorAttachment, Texture* depthAttachment,
                       Texture* stencilAttachment) {
    const auto backendOf = [](Texture* texture) {
      return texture != nullptr ? texture->getBackendTexture() : nullptr;
    };
    setRenderTarget(flags, backendOf(colorAttachment), backendOf(depthAttachment),
                    backendOf(stencilAttachment));
  }
  RenderTargetFlag getRenderTargetFlag() const { return _renderTargetFlag; }
  backend::TextureBackend* getColorAttachment() const { return _colorAttachment; }
  backend::TextureBackend* getDepthAttachment() const { return _depthAttachment; }
  backend::TextureBackend* getStencilAttachment() const { return _stencilAttachment; }
  ClearFlag getClearFlag() const { return _clearFlag; }
  const Color4F& getClearColor() const { return _clearColor; }
  float getClearDepth() const { return _renderPassDescriptor.clearDepthValue; }
  unsigned int getClearStencil() const {
    return static_cast<unsigned int>(_renderPassDescriptor.clearStencilValue);
  }

  // The area of the target drawn into, in pixels.
  struct ViewPort {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  // Fixed-function state; each takes effect at the next render pass.
  void setViewPort(int x, int y, int width, int height);
  // Render targets save it to put it back when they are done.
  const ViewPort& getViewPort() const { return _viewport; }
  void setDepthTest(bool value);
  void setDepthWrite(bool value);
  void setDepthCompareFunction(backend::CompareFunction function);
  bool getDepthTest() const { return _depthStencilDescriptor.depthTestEnabled; }
  bool getDepthWrite() const { return _depthStencilDescriptor.depthWriteEnabled; }
  backend::CompareFunction getDepthCompareFunction() const {
    return _depthStencilDescriptor.depthCompareFunction;
  }

  void setStencilTest(bool value);
  void setStencilCompareFunction(backend::CompareFunction function, unsigned int ref, unsigned int readMask);
  void setStencilOperation(backend::StencilOperation stencilFailureOp,
                           backend::StencilOperation depthFailureOp,
                           backend::StencilOperation stencilDepthPassOp);
  void setStencilWriteMask(unsigned int mask);
  bool getStencilTest() const { return _depthStencilDescriptor.stencilTestEnabled; }
  backend::StencilOperation getStencilFailureOperation() const;
  backend::StencilOperation getStencilPassDepthFailureOperation() const;
  backend::StencilOperation getStencilDepthPassOperation() const;
  backend::CompareFunction getStencilCompareFunction() const;
  unsigned int getStencilReadMask() const;
  unsigned int getStencilWriteMask() const;
  unsigned int getStencilReferenceValue() const { return _stencilRefValue; }

  void setScissorTest(bool enabled) { _scissorState.isEnabled = enabled; }
  bool getScissorTest() const { return _scissorState.isEnabled; }
  void setScissorRect(float x, float y, float width, float height);
  // x, y, width, height.
  const float* getScissorRect() const { return _scissorState.rect; }

  // Whether a node of this size under this transform can be seen by the
  // visiting camera; nodes seen by a camera other than the scene's default
  // one are never culled.
  bool checkVisibility(const Mat4& transform, const Size& size) const;

  uint32_t getDrawnBatches() const { return _drawnBatches; }
  uint32_t getDrawnVertices() const { return _drawnVertices; }
  // Batches whose every quad falls texel on pixel (see TexelsOnPixels) are
  // drawn from their texture's copy in the drawables' byte order where it
  // offers one; false draws every batch from the texture itself. On at first.
  void allowDrawableOrderCopies(bool allowed) { _drawableOrderCopies = allowed; }
  // Batches drawn so from such copies, counted from the renderer's start.
  uint64_t getDrawnFromDrawableOrderCopies() const { return _drawnFromDrawableOrderCopies; }
  void addDrawnBatches(uint32_t number) { _drawnBatches += number; }
  void addDrawnVertices(uint32_t number) { _drawnVertices += number; }
  void clearDrawStats() {
    noteCall("clearDrawStats");
    _drawnBatches = 0;
    _drawnVertices = 0;
  }

  GroupCommandManager* getGroupCommandManager() const { return _groupCommandManager; }
  backend::CommandBuffer* getCommandBuffer() const { return _commandBuffer; }
  std::size_t getRenderQueueCount() const { return _renderGroups.size(); }
  // Prepares the pipeline and depth-stencil state for a draw of this pair.
  void setRenderPipeline(const backend::PipelineDescriptor& pipelineDescriptor,
                         const backend::RenderPassDescriptor& renderPassDescriptor);

 private:
  struct TriangleBatchToDraw {
    TrianglesCommand* command = nullptr;
    unsigned int indicesToDraw = 0;
    unsigned int offset = 0;
    // Every vertex of the batch is opaque white.
    bool white = true;
    // Every quad of the batch falls texel on pixel, sampled nearest from an
    // image that offers a copy in the drawables' byte order.
    bool texelsOnPixels = false;
  };

  struct StateBlock {
    bool depthTest = false;
    bool depthWrite = false;
    backend::CullMode cullMode = backend::CullMode::NONE;
  };

  struct ScissorState {
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool isEnabled = false;
  };

  // The drawing half of render(): sorts, draws queue 0, empties every queue.
  void renderQueues();
  void keepQueuesForRecording();
  // Writes the open recording's record into _recordedBytes.
  void writeRecord();
  // Where the open recording's record differs from the last drawn one's.
  ScreenDamage findDamage() const;
  // Whether the open recording's record is the last drawn frame's.
  bool sameAsDrawn() const;
  void visitRenderQueue(RenderQueue& queue);
  void processCommands(std::vector<RenderCommand*>& commands);
  void processRenderCommand(RenderCommand* command);
  void processTrianglesCommand(TrianglesCommand* command);
  void processGroupCommand(int renderQueueID);
  void drawBatchedTriangles();
  void drawCustomCommand(CustomCommand* command);
  void beginRenderPass(RenderCommand* command);
  void beginRenderPass(const backend::PipelineDescriptor& pipelineDescriptor);
  // Whether every vertex of the command is opaque white.
  bool fillVerticesAndIndices(const TrianglesCommand* command, unsigned int vertexBufferOffset);
  // Where the pixels of the command's target lie for its quads, if it is
  // drawn from a texture that offers a copy in the drawables' byte order with
  // a program that leaves the texel as sampled; null otherwise.
  const TexelsOnPixels* texelMappingFor(const TrianglesCommand* command);
  void pushStateBlock();
  void popStateBlock();
  void runClear(ClearFlag flags, const Color4F& color, float depth, unsigned int stencil);

  backend::RenderPipeline* _renderPipeline = nullptr;
  ViewPort _viewport;
  backend::CullMode _cullMode = backend::CullMode::NONE;
  backend::Winding _winding = backend::Winding::COUNTER_CLOCK_WISE;

  std::vector<int> _commandGroupStack;
  std::vector<RenderQueue> _renderGroups;
  std::vector<TrianglesCommand*> _queuedTriangleCommands;
  // What one clear asks for, run when its command's turn comes.
  struct ClearRequest {
    ClearFlag flags = ClearFlag::NONE;
    Color4F color;
    float depth = 1.0f;
    unsigned int stencil = 0;
  };
  // The commands made by clear, reused from frame to frame: the first
  // _clearCommandsUsed are queued and not yet cleaned, each running the
  // request of the same index.
  std::vector<std::unique_ptr<CallbackCommand>> _clearCommands;
  std::vector<ClearRequest> _clearRequests;
  std::size_t _clearCommandsUsed = 0;

  // Staging arrays: one flush never holds more than a buffer pair. Taken
  // zeroed from the system, whose pages cost nothing until written, so a start
  // pays only for the vertices it draws.
  struct FreeStorage {
    void operator()(void* storage) const { std::free(storage); }
  };
  std::unique_ptr<V3F_C4B_T2F[], FreeStorage> _verts;
  std::unique_ptr<uint16_t[], FreeStorage> _indices;
  backend::Buffer* _vertexBuffer = nullptr;
  backend::Buffer* _indexBuffer = nullptr;
  TriangleBufferPool _bufferPool;

  backend::CommandBuffer* _commandBuffer = nullptr;
  backend::RenderPassDescriptor _renderPassDescriptor;
  backend::DepthStencilDescriptor _depthStencilDescriptor;

  std::vector<TriangleBatchToDraw> _triBatchesToDraw;
  uint64_t _framesEnded = 0;
  bool _drawableOrderCopies = true;
  uint64_t _drawnFromDrawableOrderCopies = 0;
  // The last projection and viewport asked about and their mapping: the
  // commands of a frame mostly share them.
  struct TexelMapping {
    float projection[16] = {};
    ViewPort viewport;
    std::optional<TexelsOnPixels> mapping;
    bool known = false;
  };
  TexelMapping _texelMapping;

  unsigned int _queuedTotalVertexCount = 0;
  unsigned int _queuedTotalIndexCount = 0;
  unsigned int _queuedVertexCount = 0;
  unsigned int _queuedIndexCount = 0;
  unsigned int _filledIndex = 0;
  unsigned int _filledVertex = 0;

  uint32_t _drawnBatches = 0;
  uint32_t _drawnVertices = 0;
  bool _isRendering = false;

  GroupCommandManager* _groupCommandManager = nullptr;
  unsigned int _stencilRefValue = 0;

  backend::TextureBackend* _colorAttachment = nullptr;
  backend::TextureBackend* _depthAttachment = nullptr;
  backend::TextureBackend* _stencilAttachment = nullptr;
  Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  ClearFlag _clearFlag = ClearFlag::NONE;
  RenderTargetFlag _renderTargetFlag = RenderTargetFlag::COLOR;

  ScissorState _scissorState;
  std::vector<StateBlock> _stateBlockStack;

  // One render() of an open recording: every queue as it stood, and the
  // viewport and projection it was to be drawn with. Kept from frame to frame
  // for their storage.
  struct RecordedRender {
    std::vector<RenderQueue> queues;
    ViewPort viewport;
    Mat4 projection;
  };
  std::vector<RecordedRender> _recorded;
  std::size_t _recordedCount = 0;
  bool _recording = false;
  bool _redrawRequested = true;
  bool _recordingHasCapture = false;
  bool _recordingHasOutsideWork = false;
  // What decides the pixels of the recording and of the last frame drawn:
  // the first _recordedSize and _drawnSize bytes of their storage.
  std::vector<unsigned char> _recordedBytes;
  std::vector<unsigned char> _drawnBytes;
  std::size_t _recordedSize = 0;
  std::size_t _drawnSize = 0;
  // Whether _drawnBytes hold the last drawn frame's record.
  bool _drawnRecorded = false;
  bool _recordSkipped = false;
  bool _comparedLastRecording = false;
  uint64_t _changesSinceLastFrame = 0;
  // The commands the last recording held.
  std::size_t _lastRecordedCommands = 0;
  // Each command's part of a record, in the order written: its bytes, and for
  // triangles the offset of their transform, followed by their vertices.
  struct CommandSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t geometry = 0;
    uint32_t render = 0;
    bool triangles = false;
    const RenderCommand* command = nullptr;
  };
  // The viewport and projection of each render() of a record.
  struct RenderSpace {
    ViewPort viewport;
    Mat4 projection;
  };
  std::vector<CommandSpan> _recordedSpans;
  std::vector<CommandSpan> _drawnSpans;
  std::vector<RenderSpace> _recordedSpaces;
  std::vector<RenderSpace> _drawnSpaces;
  ScreenDamage _damage;
  ScreenDamage _lastDamage;
  bool _partialFrames = true;
  // Triangles of a partial frame that lie wholly outside where it draws,
  // sorted; the vectors keep their room from frame to frame.
  std::vector<const RenderCommand*> _outsideArea;
  std::vector<const RenderCommand*> _insideArea;
  void findOutsideArea(const backend::CommandBuffer::ScreenRects& area);
  // Whether the frame being drawn, and the last drawn, drew into a texture.
  bool _drawingRecording = false;
  bool _drewIntoTexture = false;
  bool _drawnIntoTexture = false;
  uint64_t _drawnContentGeneration = 0;
};

}  // namespace engine
