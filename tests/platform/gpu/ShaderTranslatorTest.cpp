// The shader translator on representative GLSL ES 1.0 shaders: reflection tables
// (locations, offsets, block sizes) and the shape of the emitted source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/GlslEsRewriter.h"
#include "platform/gpu/ShaderTranslator.h"

namespace {

using mtl::ShaderBasicType;
using mtl::ShaderTranslator;

// One expected row of a reflection table. The same struct serves inputs, uniforms and textures, so
// the meaning of some fields depends on the table it is compared with.
struct Expected {
  std::string name;
  // Attribute index for inputs, byte offset within the block for uniforms, texture index for
  // textures.
  int location;
  ShaderBasicType type;
  int vectorSize;
  // Number of columns, with vectorSize giving the components of each: a mat4 is 4 and 4, a mat3 is
  // 3 and 3. Anything that is not a matrix has 1 here.
  int matrixSize;
  // 0 means not an array, so float u_g[3] has 3 while a plain float has 0.
  int arraySize;
};

// Compares row by row, so the order of the table is checked as well as its contents. bindingName
// is not compared here.
void expectVariables(const std::vector<mtl::ShaderVariable>& actual, const std::vector<Expected>& expected) {
  // Keeps the indexing below in range. A fatal failure returns from this helper only, and the
  // calling test carries on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].location, expected[i].location);
    EXPECT_EQ(actual[i].basicType, expected[i].type);
    EXPECT_EQ(actual[i].vectorSize, expected[i].vectorSize);
    EXPECT_EQ(actual[i].matrixSize, expected[i].matrixSize);
    EXPECT_EQ(actual[i].arraySize, expected[i].arraySize);
  }
}

// Both branches declare the varying, so the source is complete whether or not GL_ES is defined.
constexpr const char* kPositionColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
}
)";

// The texture coordinate is declared before the colour but used after it in main, so numbering by
// declaration can be told from numbering by use.
constexpr const char* kSpriteVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

// The samplers are declared before the vector, which shows whether they take up room in the
// uniform block or are numbered apart from it.
constexpr const char* kAlphaMaskFragment = R"(#define METAL
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
uniform vec4 u_textColor;
void main() {
  vec4 k = vec4(texture2D(u_texture, v_texCoord).rgb, texture2D(u_texture1, v_texCoord).r);
  gl_FragColor = v_fragmentColor * k * u_textColor;
}
)";

// Every packing rule in one block: vector padding, matrix columns, arrays, integers.
constexpr const char* kPackedFragment = R"(
precision mediump float;
uniform float u_a;
uniform vec2 u_b;
uniform vec3 u_c;
uniform float u_d;
uniform mat3 u_e;
uniform vec4 u_f;
uniform float u_g[3];
uniform vec3 u_h[2];
uniform int u_i;
uniform samplerCube u_Env;
void main() {
  vec3 sum = u_c + u_e * u_h[0] + u_h[1] + vec3(u_a + u_b.x + u_d + u_g[0] + u_g[2] + float(u_i));
  gl_FragColor = textureCube(u_Env, sum) * u_f;
}
)";

TEST(ShaderTranslatorTest, PositionColourShaderReflectsInputsAndMatrix) {
  ShaderTranslator translator;
  auto shader = translator.translate(ShaderTranslator::Vertex, kPositionColorVertex);
  ASSERT_NE(shader, nullptr) << translator.lastError();
  const auto& r = shader->reflection();
  expectVariables(r.inputs, {{"a_position", 0, ShaderBasicType::Float, 4, 1, 0},
                             {"a_color", 1, ShaderBasicType::Float, 4, 1, 0}});
  expectVariables(r.uniforms, {{"u_MVPMatrix", 0, ShaderBasicType::Float, 4, 4, 0}});
  EXPECT_TRUE(r.textures.empty());
  // Four columns of 16 bytes each.
  EXPECT_EQ(r.uniformBlockSize, 64u);
  const std::string& source = shader->metalSource();
  // The emitted text opens with a comment line, which GLSL allows ahead of #version; that is why
  // the version is searched for below and not expected at the start.
  EXPECT_TRUE(source.starts_with("// xlat-entry xlatMtlMain1\n")) << source;
  EXPECT_NE(source.find("#version 330"), std::string::npos);
  // Vertex shaders write rows as Metal does: y flipped, depth moved to GL's range.
  EXPECT_NE(source.find("gl_Position.y = -gl_Position.y"), std::string::npos) << source;
}

TEST(ShaderTranslatorTest, SpriteShadersReflectInputsInDeclarationOrderAndTextureIndices) {
  ShaderTranslator translator;
  auto vertex = translator.translate(ShaderTranslator::Vertex, kSpriteVertex);
  ASSERT_NE(vertex, nullptr) << translator.lastError();
  expectVariables(vertex->reflection().inputs, {{"a_position", 0, ShaderBasicType::Float, 4, 1, 0},
                                                {"a_texCoord", 1, ShaderBasicType::Float, 2, 1, 0},
                                                {"a_color", 2, ShaderBasicType::Float, 4, 1, 0}});

  auto fragment = translator.translate(ShaderTranslator::Fragment, kAlphaMaskFragment);
  ASSERT_NE(fragment, nullptr) << translator.lastError();
  const auto& r = fragment->reflection();
  // The two varyings are not listed: for a fragment shader the inputs table stays empty.
  EXPECT_TRUE(r.inputs.empty());
  // Offset 0 and a block of 16 bytes show that the two samplers declared earlier take no space in
  // it. They count from 0 in their own table.
  expectVariables(r.uniforms, {{"u_textColor", 0, ShaderBasicType::Float, 4, 1, 0}});
  expectVariables(r.textures, {{"u_texture", 0, ShaderBasicType::Sampler2D, 1, 1, 0},
                               {"u_texture1", 1, ShaderBasicType::Sampler2D, 1, 1, 0}});
  EXPECT_EQ(r.uniformBlockSize, 16u);
  // The entry name in the first line depends on the stage: xlatMtlMain2 here, xlatMtlMain1 for a
  // vertex shader.
  EXPECT_TRUE(fragment->metalSource().starts_with("// xlat-entry xlatMtlMain2\n"));
}

TEST(ShaderTranslatorTest, UniformBlockFollowsMetalPacking) {
  ShaderTranslator translator;
  auto shader = translator.translate(ShaderTranslator::Fragment, kPackedFragment);
  ASSERT_NE(shader, nullptr) << translator.lastError();
  const auto& r = shader->reflection();
  // u_b is aligned to 8, leaving a gap after u_a. u_c starts at 16 and fills a whole 16 bytes, so
  // u_d lands at 32; std140 would tuck it in at 28. u_e rounds up from 36 to 48 and takes three
  // 16-byte columns, up to 96. The floats of u_g lie 4 bytes apart, ending at 124, and u_h rounds
  // up to 128 with 16 bytes per element, which puts u_i at 160.
  expectVariables(r.uniforms, {
                                  {"u_a", 0, ShaderBasicType::Float, 1, 1, 0},
                                  {"u_b", 8, ShaderBasicType::Float, 2, 1, 0},
                                  {"u_c", 16, ShaderBasicType::Float, 3, 1, 0},
                                  {"u_d", 32, ShaderBasicType::Float, 1, 1, 0},
                                  {"u_e", 48, ShaderBasicType::Float, 3, 3, 0},
                                  {"u_f", 96, ShaderBasicType::Float, 4, 1, 0},
                                  {"u_g", 112, ShaderBasicType::Float, 1, 1, 3},
                                  {"u_h", 128, ShaderBasicType::Float, 3, 1, 2},
                                  {"u_i", 160, ShaderBasicType::Int, 1, 1, 0},
                              });
  // u_i ends at 164, and the block is rounded up to the next multiple of 16.
  EXPECT_EQ(r.uniformBlockSize, 176u);
  expectVariables(r.textures, {{"u_Env", 0, ShaderBasicType::SamplerCube, 1, 1, 0}});
}

TEST(ShaderTranslatorTest, ReflectionSurvivesTheSourceHeader) {
  ShaderTranslator translator;
  auto shader = translator.translate(ShaderTranslator::Fragment, kPackedFragment);
  ASSERT_NE(shader, nullptr);
  // Only the emitted text is passed in, so whatever is compared below must have been written into
  // it and read back.
  auto parsed = mtl::ShaderReflection::fromHeader(shader->metalSource());
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->stage, mtl::ShaderStage::Fragment);
  EXPECT_EQ(parsed->uniformBlockSize, 176u);
  ASSERT_EQ(parsed->uniforms.size(), shader->reflection().uniforms.size());
  for (size_t i = 0; i < parsed->uniforms.size(); ++i) {
    EXPECT_EQ(parsed->uniforms[i].bindingName, shader->reflection().uniforms[i].bindingName);
    EXPECT_EQ(parsed->uniforms[i].location, shader->reflection().uniforms[i].location);
  }
  EXPECT_EQ(parsed->textures.size(), 1u);
  // Source without the header gives no value at all, which callers can tell from a shader that has
  // no variables.
  EXPECT_FALSE(mtl::ShaderReflection::fromHeader("#version 330\nvoid main() {}\n").has_value());
}

TEST(ShaderTranslatorTest, NamesReservedInLaterGlslAreReportedAsWritten) {
  ShaderTranslator translator;
  // The local named texture would hide the built-in function that texture2D is rewritten to, so it
  // has to be renamed for the call to compile.
  auto shader = translator.translate(ShaderTranslator::Fragment, R"(
uniform vec4 sample;
uniform sampler2D filter;
void main() { vec4 texture = texture2D(filter, sample.xy); gl_FragColor = texture; }
)");
  ASSERT_NE(shader, nullptr) << translator.lastError();
  ASSERT_EQ(shader->reflection().uniforms.size(), 1u);
  // name keeps the spelling of the shader's author, while bindingName carries the prefixed form
  // used in the emitted source. Code that looks a uniform up by its GLSL name depends on the two
  // staying apart.
  EXPECT_EQ(shader->reflection().uniforms[0].name, "sample");
  EXPECT_EQ(shader->reflection().uniforms[0].bindingName, "xlatFu.xlat_sample");
  ASSERT_EQ(shader->reflection().textures.size(), 1u);
  EXPECT_EQ(shader->reflection().textures[0].name, "filter");
}

TEST(ShaderTranslatorTest, FailuresReturnNullWithAReason) {
  ShaderTranslator translator;
  EXPECT_EQ(translator.translate(ShaderTranslator::Vertex, "void main() { undeclared = 1.0; }"), nullptr);
  EXPECT_NE(translator.lastError().find("undeclared"), std::string::npos) << translator.lastError();

  // The source is one that translates with the default constructor, so this failure can only come
  // from the constructor argument.
  ShaderTranslator otherTarget(1);
  EXPECT_EQ(otherTarget.translate(ShaderTranslator::Vertex, kPositionColorVertex), nullptr);
  EXPECT_FALSE(otherTarget.lastError().empty());
}

TEST(GlslEsRewriterTest, RewritesOnlyWholeEsIdentifiers) {
  struct Case {
    mtl::ShaderStage stage;
    const char* in;
    const char* expectedBody;
  };
  const Case cases[] = {
      {mtl::ShaderStage::Vertex, "attribute vec4 a; varying vec2 v;", "in vec4 a; out vec2 v;"},
      {mtl::ShaderStage::Fragment, "varying vec2 v;", "in vec2 v;"},
      {mtl::ShaderStage::Fragment, "c = texture2D(s, v) + my_texture2D + textureCube(e, d);",
       "c = texture(s, v) + my_texture2D + texture(e, d);"},
      {mtl::ShaderStage::Fragment, "gl_FragColor = c;", "xlat_FragColor = c;"},
      // Free in ES 1.0, reserved later: prefixed, so that rewritten calls still work.
      {mtl::ShaderStage::Fragment, "vec4 texture = texture2D(s, v); float sample;",
       "vec4 xlat_texture = texture(s, v); float xlat_sample;"},
      {mtl::ShaderStage::Vertex, "#version 100\n#extension GL_OES_standard_derivatives : enable\nx", "\n\nx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string out = mtl::rewriteGlslEs(c.stage, c.in);
    const std::string marker = "#line 1\n";
    // Everything up to and including the marker is text added by the rewriter, so the cases need
    // to spell out only their own code.
    auto body = out.substr(out.find(marker) + marker.size());
    EXPECT_EQ(body, c.expectedBody);
    EXPECT_TRUE(out.starts_with("#version 450\n"));
  }
  // The declaration that xlat_FragColor needs is in the added text before the marker, so the whole
  // output is searched here.
  EXPECT_NE(
      mtl::rewriteGlslEs(mtl::ShaderStage::Fragment, "gl_FragColor = c;").find("out vec4 xlat_FragColor;"),
      std::string::npos);
}

}  // namespace
