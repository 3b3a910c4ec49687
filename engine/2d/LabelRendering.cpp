// Drawing of labels: the program for the kind and effect, culling, and one
// indexed command per atlas page and pass (shadow, outline, text).
#include <cstring>

#include "engine/2d/Camera.h"
#include "engine/2d/FontAtlas.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteVertexLayout.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace engine {

namespace {
// Values for u_effectType, which tell the outline program which pass it is drawing. They are named
// constants because setUniform takes an address.
constexpr int kEffectText = 0;
constexpr int kEffectOutline = 1;
constexpr int kEffectShadow = 2;
}  // namespace

// Picks a program from label kind and effect, wraps it in a fresh state and hands that to
// setProgramState, which passes it on to the commands. An effect without a case, or a program that
// can't be had, leaves the previous state in place.
void Label::updateShaderProgram() {
  noteSceneChanged();
  uint64_t programType = backend::ProgramType::POSITION_TEXTURE_COLOR;
  const bool plainAtlas = _currentLabelType == LabelType::BMFONT || _currentLabelType == LabelType::CHARMAP;
  switch (_currLabelEffect) {
    case LabelEffect::NORMAL:
      // Distance field wins over the A8 shader when both flags are set; bitmap font and char map
      // labels skip both and use a plain textured program.
      if (!plainAtlas && _useDistanceField) {
        programType = backend::ProgramType::TEXT_DISTANCE_NORMAL;
      } else if (!plainAtlas && _useA8Shader) {
        programType = backend::ProgramType::TEXT_NORMAL;
      } else {
        // The first page decides for the whole label: a separate alpha texture there selects the
        // program that samples two textures.
        Texture2D* page = _fontAtlas != nullptr ? _fontAtlas->getTexture(0) : nullptr;
        programType = page != nullptr && page->getAlphaTexture() != nullptr
                          ? backend::ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST
                          : backend::ProgramType::POSITION_TEXTURE_COLOR;
      }
      break;
    case LabelEffect::OUTLINE:
      programType = backend::ProgramType::TEXT_EFFECT;
      break;
    case LabelEffect::GLOW:
      programType = _useDistanceField ? backend::ProgramType::TEXT_DISTANCE_GLOW
                                      : backend::ProgramType::POSITION_TEXTURE_COLOR;
      break;
    default:
      return;
  }
  backend::Program* program = backend::Program::getBuiltinProgram(programType);
  if (program == nullptr) return;
  auto* state = new backend::ProgramState(program);
  setSpriteVertexLayout(state);
  setProgramState(state);
  // Gives up the reference that came with new; the label goes on using _programState, so the node
  // has to hold its own.
  state->release();
}

// The locations are looked up before the commands get the state, and both happen even when the
// same state is set again, so newly made commands can be supplied this way.
void Label::setProgramState(backend::ProgramState* programState) {
  if (programState != _programState) Node::setProgramState(programState);
  setUniformLocations();
  for (BatchCommand* batch : _batchCommands) batch->setProgramState(_programState);
  _quadCommand.getPipelineDescriptor().programState = _programState;
}

// Locations belong to one program, so they must be read again whenever the state changes. With no
// state the old values stay, and draw returns before using them.
void Label::setUniformLocations() {
  if (_programState == nullptr) return;
  _mvpMatrixLocation = _programState->getUniformLocation("u_MVPMatrix");
  _textureLocation = _programState->getUniformLocation("u_texture");
  _alphaTextureLocation = _programState->getUniformLocation("u_texture1");
  _textColorLocation = _programState->getUniformLocation("u_textColor");
  _effectColorLocation = _programState->getUniformLocation("u_effectColor");
  _effectTypeLocation = _programState->getUniformLocation("u_effectType");
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // An empty label still goes on when it has children, because they are drawn from here.
  if (!_visible || (_utf8Text.empty() && _children.empty())) return;
  // Rebuilding comes before the transform and the draw, so both work from the current text.
  if (_systemFontDirty || _contentDirty) updateContent();

  const uint32_t flags = processParentFlags(parentTransform, parentFlags);
  // The shadow matrix is cached: it is worked out again only when the shadow was marked dirty or
  // the flags report a change.
  if (!_utf8Text.empty() && _shadowEnabled && (_shadowDirty || (flags & FLAGS_DIRTY_MASK) != 0)) {
    // The shadow pass draws the same quads with the transform moved by the offset.
    const Vec2 position = getPosition();
    // The offset is added to the position, so it acts in the parent's space and the label's own
    // rotation doesn't turn it. At position (100, 50) an offset of (2, -2) puts the shadow at
    // (102, 48).
    _position.x += _shadowOffset.width;
    _position.y += _shadowOffset.height;
    // Without this transform() could return the cached matrix of the unmoved label.
    _transformDirty = _inverseDirty = true;
    _shadowTransform = transform(parentTransform);
    _position = position;
    // Marks the cache dirty again, or the shifted matrix would be kept as the label's own.
    _transformDirty = _inverseDirty = true;
    _shadowDirty = false;
  }

  const bool visibleByCamera = isVisitableByVisitingCamera();
  // Leaves early only when nothing else hangs on this node. Children and the text sprite are still
  // visited when the camera doesn't match; drawSelf tests the flag again for the label's own
  // quads.
  if (_children.empty() && _textSprite == nullptr && !visibleByCamera) return;

  _director->pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  _director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, _modelViewTransform);
  auto drawSelf = [&] {
    // A text sprite takes the place of the atlas quads, so draw is not called then. Its shadow
    // node goes first to lie beneath it.
    if (_textSprite != nullptr) {
      if (_shadowNode != nullptr) _shadowNode->visit(renderer, _modelViewTransform, flags);
      _textSprite->visit(renderer, _modelViewTransform, flags);
    } else if (visibleByCamera && !_utf8Text.empty()) {
      draw(renderer, _modelViewTransform, flags);
    }
  };
  if (!_children.empty()) {
    // The loop below stops at the first child with a z order of 0 or more, so the list must be
    // sorted first. With orders -1, 0 and 3, one child is drawn before the text and two after it.
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i) {
      _children[i]->visit(renderer, _modelViewTransform, flags);
    }
    drawSelf();
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);
  } else {
    drawSelf();
  }
  _director->popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (_batchNodes.empty() || _lengthOfString <= 0) return;
  Camera* camera = Camera::getVisitingCamera();
  // The culling result is kept between frames while the default camera is drawing and neither it
  // nor the label has moved. Another camera forces a new check, since the stored answer may belong
  // to a different view.
  if (camera != Camera::getDefaultCamera() || (flags & FLAGS_TRANSFORM_DIRTY) != 0 ||
      (camera != nullptr && camera->isViewProjectionUpdated())) {
    _insideBounds = renderer->checkVisibility(transform, _contentSize);
  }
  if (!_insideBounds || _programState == nullptr) return;

  const Mat4& projection = _director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  const bool plainAtlas = _currentLabelType == LabelType::BMFONT || _currentLabelType == LabelType::CHARMAP;
  // Short path: without a shadow, a bitmap font or char map label needs a single quad command and
  // no buffers of its own.
  if (plainAtlas && !_shadowEnabled) {
    updateBlendState();
    // Letters write their moved quads into the page here, so this must come before the quads are
    // handed over.
    for (auto& [index, letter] : _letters) letter->updateTransform();
    TextureAtlas* page = _batchNodes[0]->getTextureAtlas();
    if (page->getTotalQuads() == 0) return;
    Texture2D* texture = page->getTexture();
    // Only the projection goes into the uniform, because the quad command receives the transform
    // separately. The batch path below multiplies the two itself.
    _programState->setUniform(_mvpMatrixLocation, projection.m, sizeof(projection.m));
    _programState->setTexture(_textureLocation, 0, texture->getBackendTexture());
    if (texture->getAlphaTexture() != nullptr) {
      _programState->setTexture(_alphaTextureLocation, 1, texture->getAlphaTexture()->getBackendTexture());
    }
    _quadCommand.init(_globalZOrder, texture, _blendFunc, page->getQuads(),
                      static_cast<int>(page->getTotalQuads()), transform, flags);
    renderer->addCommand(&_quadCommand);
    return;
  }

  const Mat4 mvp = projection * transform;
  for (auto& [index, letter] : _letters) letter->updateTransform();
  // One set of commands is kept per page. When the page count changes, say from 2 to 3, all sets
  // are replaced, and updateShaderProgram must follow because new commands have no state from this
  // label yet.
  if (_batchCommands.size() != _batchNodes.size()) {
    for (BatchCommand* batch : _batchCommands) delete batch;
    _batchCommands.clear();
    for (size_t i = 0; i < _batchNodes.size(); ++i) _batchCommands.push_back(new BatchCommand());
    updateShaderProgram();
  }
  // Runs after the commands may have been replaced, so the new ones get their blend factors too.
  updateBlendState();
  size_t used = 0;
  for (SpriteBatchNode* node : _batchNodes) {
    TextureAtlas* page = node->getTextureAtlas();
    // Empty pages take no command set: with 10, 0 and 5 quads, the first and third pages use sets
    // 0 and 1. The index can't pass the end, as there is one set per page.
    if (page->getTotalQuads() == 0) continue;
    BatchCommand& batch = *_batchCommands[used++];
    Texture2D* texture = page->getTexture();
    for (CustomCommand* command : {&batch.textCommand, &batch.outLineCommand, &batch.shadowCommand}) {
      backend::ProgramState* state = command->getPipelineDescriptor().programState;
      if (state == nullptr) continue;
      state->setUniform(_textColorLocation, &_textColorF, sizeof(_textColorF));
      state->setTexture(_textureLocation, 0, texture->getBackendTexture());
      if (texture->getAlphaTexture() != nullptr) {
        state->setTexture(_alphaTextureLocation, 1, texture->getAlphaTexture()->getBackendTexture());
      }
    }
    // The shadow command is left out because it needs the matrix built from _shadowTransform,
    // which updateEffectUniforms sets.
    for (CustomCommand* command : {&batch.textCommand, &batch.outLineCommand}) {
      backend::ProgramState* state = command->getPipelineDescriptor().programState;
      if (state != nullptr) state->setUniform(_mvpMatrixLocation, mvp.m, sizeof(mvp.m));
    }
    updateEffectUniforms(batch, page, renderer, transform);
  }
}

// Copies a page's quads and indices into the command's own buffers. These grow when needed and are
// never shrunk here: 30 quads make room for 120 vertices and 180 indices, and a later 20 quads
// reuse that room. Indices of 16 bits reach 65536 vertices, which is 16384 quads.
void Label::updateBuffer(TextureAtlas* textureAtlas, CustomCommand& command) {
  const auto quads = static_cast<std::size_t>(textureAtlas->getTotalQuads());
  if (command.getVertexCapacity() < quads * 4) {
    command.createVertexBuffer(sizeof(V3F_C4B_T2F), quads * 4, CustomCommand::BufferUsage::DYNAMIC);
    command.createIndexBuffer(CustomCommand::IndexFormat::U_SHORT, quads * 6,
                              CustomCommand::BufferUsage::DYNAMIC);
  }
  command.updateVertexBuffer(textureAtlas->getQuads(), quads * sizeof(V3F_C4B_T2F_Quad));
  command.updateIndexBuffer(textureAtlas->getIndices(), quads * 6 * sizeof(unsigned short));
  // Set on every call, since the buffers may be larger than the current text and would otherwise
  // draw leftover quads.
  command.setIndexDrawInfo(0, quads * 6);
}

// Fills the buffers and uniforms of one page and queues its passes from back to front: shadow,
// outline, then text. A pass whose command has no program state is skipped, except that the text
// is queued regardless.
void Label::updateEffectUniforms(BatchCommand& batch, TextureAtlas* textureAtlas, Renderer* renderer,
                                 const Mat4& transform) {
  // The text buffer is filled first, while the page still holds the label's own colours; the
  // recolouring further down must not reach it.
  updateBuffer(textureAtlas, batch.textCommand);
  auto stateOf = [](CustomCommand& command) { return command.getPipelineDescriptor().programState; };
  auto add = [&](CustomCommand& command) {
    command.init(_globalZOrder, transform, 0);
    renderer->addCommand(&command);
  };
  if (_shadowEnabled) {
    updateBuffer(textureAtlas, batch.shadowCommand);
    const Mat4 shadowMvp = _director->getMatrix(MATRIX_STACK_TYPE::PROJECTION) * _shadowTransform;
    if (stateOf(batch.shadowCommand) != nullptr) {
      stateOf(batch.shadowCommand)->setUniform(_mvpMatrixLocation, shadowMvp.m, sizeof(shadowMvp.m));
    }
  }
  if (_currentLabelType == LabelType::TTF) {
    switch (_currLabelEffect) {
      case LabelEffect::NORMAL:
        // This program has no separate effect colour to set, so the shadow replaces the text
        // colour in its own command.
        if (_shadowEnabled && stateOf(batch.shadowCommand) != nullptr) {
          stateOf(batch.shadowCommand)
              ->setUniform(_textColorLocation, &_shadowColor4F, sizeof(_shadowColor4F));
          add(batch.shadowCommand);
        }
        break;
      // The same quads are drawn up to three times with one program, and u_effectType tells the
      // passes apart. The shadow colour travels in the effect colour uniform here.
      case LabelEffect::OUTLINE: {
        if (_shadowEnabled && stateOf(batch.shadowCommand) != nullptr) {
          stateOf(batch.shadowCommand)
              ->setUniform(_effectColorLocation, &_shadowColor4F, sizeof(_shadowColor4F));
          stateOf(batch.shadowCommand)
              ->setUniform(_effectTypeLocation, &kEffectShadow, sizeof(kEffectShadow));
          add(batch.shadowCommand);
        }
        updateBuffer(textureAtlas, batch.outLineCommand);
        if (stateOf(batch.outLineCommand) != nullptr) {
          stateOf(batch.outLineCommand)
              ->setUniform(_effectColorLocation, &_effectColorF, sizeof(_effectColorF));
          stateOf(batch.outLineCommand)
              ->setUniform(_effectTypeLocation, &kEffectOutline, sizeof(kEffectOutline));
          add(batch.outLineCommand);
        }
        // Only uniforms are set; the text command is queued at the end, after the passes that lie
        // beneath it.
        if (stateOf(batch.textCommand) != nullptr) {
          stateOf(batch.textCommand)->setUniform(_effectColorLocation, &_effectColorF, sizeof(_effectColorF));
          stateOf(batch.textCommand)->setUniform(_effectTypeLocation, &kEffectText, sizeof(kEffectText));
        }
        break;
      }
      // Both the text and the glow colour are replaced in the shadow pass, so the whole shadow has
      // one tint.
      case LabelEffect::GLOW:
        if (_shadowEnabled && stateOf(batch.shadowCommand) != nullptr) {
          stateOf(batch.shadowCommand)
              ->setUniform(_textColorLocation, &_shadowColor4F, sizeof(_shadowColor4F));
          stateOf(batch.shadowCommand)
              ->setUniform(_effectColorLocation, &_shadowColor4F, sizeof(_shadowColor4F));
          add(batch.shadowCommand);
        }
        if (stateOf(batch.textCommand) != nullptr) {
          stateOf(batch.textCommand)->setUniform(_effectColorLocation, &_effectColorF, sizeof(_effectColorF));
        }
        break;
      default:
        break;
    }
  } else if (_shadowEnabled) {
    // Other kinds draw the shadow with the page quads recoloured for a moment.
    const uint8_t opacity = _displayedOpacity;
    const Color3B color = _displayedColor;
    // The shadow fades along with the label: opacity 255 with a shadow alpha of 0.5 gives 127.
    _displayedOpacity = static_cast<uint8_t>(opacity / 255.0f * _shadowColor4F.a * 255.0f);
    _displayedColor = _shadowColor3B;
    updateColor();
    // Uploads again, because the copy made at the top still had the label's colours. It has to
    // happen before the colours are put back below.
    updateBuffer(textureAtlas, batch.shadowCommand);
    add(batch.shadowCommand);
    _displayedOpacity = opacity;
    _displayedColor = color;
    // Rewrites the page quads from the restored colour; without it the next upload would carry the
    // shadow's colour into the text.
    updateColor();
  }
  add(batch.textCommand);
}

// Keeps vertex colours and blend factors in agreement. With straight alpha the blending multiplies
// by alpha, so the colours stay unscaled; any other blend function is handled as premultiplied,
// with the colours scaled beforehand and a source factor of ONE. Doing both would darken
// translucent text, doing neither would make it too bright.
void Label::updateBlendState() {
  const bool straight = _blendFunc == BlendFunc::ALPHA_NON_PREMULTIPLIED;
  setOpacityModifyRGB(!straight);
  auto apply = [straight](backend::PipelineDescriptor& pipeline) {
    auto& blend = pipeline.blendDescriptor;
    blend.blendEnabled = true;
    blend.sourceRGBBlendFactor = blend.sourceAlphaBlendFactor =
        straight ? backend::BlendFactor::SRC_ALPHA : backend::BlendFactor::ONE;
    blend.destinationRGBBlendFactor = blend.destinationAlphaBlendFactor =
        backend::BlendFactor::ONE_MINUS_SRC_ALPHA;
  };
  for (BatchCommand* batch : _batchCommands) {
    for (CustomCommand* command : {&batch->textCommand, &batch->outLineCommand, &batch->shadowCommand}) {
      apply(command->getPipelineDescriptor());
    }
  }
  apply(_quadCommand.getPipelineDescriptor());
}

// Writes one colour to all four corners of every quad on every page, replacing what was there. The
// shadow pass relies on this by changing the displayed colour and calling it twice.
void Label::updateColor() {
  if (_batchNodes.empty()) return;
  Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
  // Scales the colour but not the alpha: white at opacity 51 becomes 51 in all four channels.
  if (_isOpacityModifyRGB) {
    color.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255.0f);
    color.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255.0f);
    color.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255.0f);
  }
  for (SpriteBatchNode* node : _batchNodes) {
    TextureAtlas* atlas = node->getTextureAtlas();
    V3F_C4B_T2F_Quad* quads = atlas->getQuads();
    const int64_t count = atlas->getTotalQuads();
    for (int64_t i = 0; i < count; ++i) {
      quads[i].bl.colors = quads[i].br.colors = quads[i].tl.colors = quads[i].tr.colors = color;
      atlas->updateQuad(&quads[i], i);
    }
  }
}

}  // namespace engine
