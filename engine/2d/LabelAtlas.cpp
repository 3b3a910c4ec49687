#include "engine/2d/LabelAtlas.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace engine {

LabelAtlas* LabelAtlas::create() {
  auto* label = new (std::nothrow) LabelAtlas();
  if (label != nullptr) label->autorelease();
  return label;
}

LabelAtlas::~LabelAtlas() {
  if (_texture != nullptr) _texture->release();
  if (_glyphState != nullptr) _glyphState->release();
}

bool LabelAtlas::initWithString(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
  if (texture == nullptr || itemWidth <= 0 || itemHeight <= 0) return false;
  texture->retain();
  if (_texture != nullptr) _texture->release();
  _texture = texture;
  _itemWidth = itemWidth;
  _itemHeight = itemHeight;
  _startCharMap = startCharMap;

  if (_glyphState == nullptr) {
    auto* program = backend::Program::getBuiltinProgram(backend::ProgramType::POSITION_TEXTURE_COLOR);
    if (program != nullptr) {
      _glyphState = new backend::ProgramState(program);
      auto* layout = _glyphState->getVertexLayout();
      layout->setAttribute(
          "a_position", static_cast<std::size_t>(program->getAttributeLocation(backend::Attribute::POSITION)),
          backend::VertexFormat::FLOAT3, 0, false);
      layout->setAttribute("a_color",
                           static_cast<std::size_t>(program->getAttributeLocation(backend::Attribute::COLOR)),
                           backend::VertexFormat::UBYTE4, 12, true);
      layout->setAttribute(
          "a_texCoord", static_cast<std::size_t>(program->getAttributeLocation(backend::Attribute::TEXCOORD)),
          backend::VertexFormat::FLOAT2, 16, false);
      layout->setLayout(sizeof(V3F_C4B_T2F));
    }
  }
  if (_glyphState != nullptr) {
    _glyphState->setTexture(_glyphState->getUniformLocation(backend::Uniform::TEXTURE), 0,
                            _texture->getBackendTexture());
  }
  _command.getPipelineDescriptor().programState = _glyphState;
  setString(text);
  return true;
}

void LabelAtlas::setString(const std::string& text) {
  _string = text;
  updateAtlasValues();
  setContentSize(Size(static_cast<float>(_string.size()) * static_cast<float>(_itemWidth),
                      static_cast<float>(_itemHeight)));
}

void LabelAtlas::updateAtlasValues() {
  _vertices.clear();
  _indices.clear();
  if (_texture == nullptr) return;
  const float textureWidth = static_cast<float>(_texture->getPixelsWide());
  const float textureHeight = static_cast<float>(_texture->getPixelsHigh());
  const int columns = _texture->getPixelsWide() / _itemWidth;
  if (columns <= 0) return;
  const float w = static_cast<float>(_itemWidth);
  const float h = static_cast<float>(_itemHeight);
  const Color4B white{255, 255, 255, 255};
  for (size_t i = 0; i < _string.size(); ++i) {
    const int cell = static_cast<unsigned char>(_string[i]) - _startCharMap;
    // Characters before the first cell take no room in the texture: blank.
    if (cell < 0) continue;
    const float u0 = static_cast<float>(cell % columns) * w / textureWidth;
    const float v0 = static_cast<float>(cell / columns) * h / textureHeight;
    const float u1 = u0 + w / textureWidth;
    const float v1 = v0 + h / textureHeight;
    const float x0 = static_cast<float>(i) * w;
    const auto base = static_cast<unsigned short>(_vertices.size());
    // Texture row 0 is the top of the cell.
    _vertices.push_back({{x0, h, 0}, white, {u0, v0}});
    _vertices.push_back({{x0, 0, 0}, white, {u0, v1}});
    _vertices.push_back({{x0 + w, h, 0}, white, {u1, v0}});
    _vertices.push_back({{x0 + w, 0, 0}, white, {u1, v1}});
    for (unsigned short index : {0, 1, 2, 3, 2, 1})
      _indices.push_back(static_cast<unsigned short>(base + index));
  }
}

void LabelAtlas::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (_vertices.empty() || _glyphState == nullptr) return;
  const Mat4& projection = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  _glyphState->setUniform(_glyphState->getUniformLocation(backend::Uniform::MVP_MATRIX), projection.m,
                          sizeof(projection.m));
  TrianglesCommand::Triangles triangles;
  triangles.verts = _vertices.data();
  triangles.indices = _indices.data();
  triangles.vertCount = static_cast<int>(_vertices.size());
  triangles.indexCount = static_cast<int>(_indices.size());
  const BlendFunc blend =
      _texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  _command.init(_globalZOrder, _texture, blend, triangles, transform, flags);
  renderer->addCommand(&_command);
}

}  // namespace engine
