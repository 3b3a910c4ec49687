// The Metal backend's shader modules and programs: every built-in program
// translates, compiles and links on the GPU layer, and what the programs report
// about their attributes, uniform blocks and textures is the translator's
// reflection read as the engine needs it.
#include <functional>
#include <map>
#include <string>

#include "MetalFixture.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramType.h"
#include "engine/renderer/backend/ShaderCache.h"
#include "engine/renderer/metal/ProgramMTL.h"
#include "engine/renderer/metal/ShaderModuleMTL.h"
#include "engine/renderer/shaders/VertexShaders2D.h"

namespace metaltest {
namespace {

// One built-in program's reflection. Attributes: "name=index". Uniforms:
// "name@offset:size", with "xN" for arrays of N, "M" for matrices, "C" where
// three-component rows are padded to 16 bytes, "tN" for basic type N other
// than float; textures: "name#index". Names in alphabetical order.
struct Reflection {
  // Passed unchanged to be::Program::getBuiltinProgram, so it has to be the engine's own number
  // for the program. It also names the failing row in the test's trace.
  uint64_t type;
  const char* attributes;
  // Bytes of the stage's whole uniform block, 0 when the stage has no block. In the first row a
  // 16-byte slot and a 64-byte matrix make 80.
  size_t vertexBlockSize;
  // One more than the highest offset at which a block uniform starts, not the end of the block.
  // Uniforms at 0 and 16 give 17, whatever the size of the one at 16; a stage without block
  // uniforms gives -1.
  int maxVertexLocation;
  // Each size in these strings runs to the next uniform's offset or to the end of the block, so it
  // includes padding. In the first row u_alpha starts at 0 and the matrix at 16, hence
  // "u_alpha@0:16".
  const char* vertexUniforms;
  size_t fragmentBlockSize;
  int maxFragmentLocation;
  // Textures are listed here but take no room in the block. A stage with nothing but u_texture
  // therefore has block size 0 and maximum location -1, yet this string is not empty.
  const char* fragmentUniforms;
};

// With the default light limits (one light of each kind).
const Reflection kBuiltinReflections[] = {
    {0, "a_color=2 a_position=0 a_texCoord=1", 80, 17, "u_MVPMatrix@16:64M u_alpha@0:16", 0, -1, ""},
    {1, "a_color=1 a_position=0 a_texCoord=2", 80, 17, "u_MVPMatrix@16:64M u_alpha@0:16", 0, -1, ""},
    {2, "a_color=1 a_position=0", 64, 1, "u_MVPMatrix@0:64M", 0, -1, ""},
    {3, "a_position=0", 64, 1, "u_MVPMatrix@0:64M", 0, -1, ""},
    {4, "a_position=0", 80, 17, "u_MVPMatrix@16:64M u_color@0:16", 0, -1, ""},
    {5, "a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 0, -1, "u_texture#0"},
    {6, "a_color=2 a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 0, -1, "u_texture#0"},
    {7, "a_color=2 a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 4, 1,
     "u_alpha_value@0:4 u_texture#0"},
    {8, "a_color=2 a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 16, 1,
     "u_textColor@0:16 u_texture#0"},
    {9, "a_color=2 a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 48, 33,
     "u_effectColor@0:16 u_effectType@32:16t1 u_textColor@16:16 u_texture#0"},
    {10, "a_color=2 a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 32, 17,
     "u_effectColor@0:16 u_textColor@16:16 u_texture#0"},
    {11, "a_color=2 a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 16, 1,
     "u_textColor@0:16 u_texture#0"},
    {12, "a_position=0", 64, 1, "u_MVPMatrix@0:64M", 48, 45,
     "u_center@32:8 u_endColor@16:16 u_expand@44:4 u_radius@40:4 u_startColor@0:16"},
    {13, "a_color=2 a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 0, -1,
     "u_texture#0 u_texture1#1"},
    {14, "a_color=2 a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 0, -1,
     "u_texture#0 u_texture1#1"},
    {15, "a_color=2 a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 0, -1, "u_texture#0"},
    {16, "a_color=1 a_position=0 a_texCoord=2", 4, 1, "depth@0:4", 0, -1, ""},
    {17, "a_normal=2 a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 64, 49,
     "u_alphaMap#0 u_color@0:16 u_detailSize@24:24x4 u_has_alpha@16:4t1 u_has_light_map@20:4t1 "
     "u_lightDir@48:16C u_lightMap#5 u_texture0#1 u_texture1#2 u_texture2#3 u_texture3#4"},
    {18, "a_color=1 a_position=0", 64, 1, "u_MVPMatrix@0:64M", 0, -1, ""},
    {19, "a_position=0", 64, 1, "u_cameraRot@0:64M", 16, 1, "u_Env#0 u_color@0:16"},
    {20, "a_blendIndex=3 a_blendWeight=2 a_position=0 a_texCoord=1", 2944, 65,
     "u_MVPMatrix@0:64M u_matrixPalette@64:2880x180", 16, 1, "u_color@0:16 u_texture#0"},
    {21, "a_blendIndex=4 a_blendWeight=3 a_normal=1 a_position=2 a_texCoord=0", 3088, 209,
     "u_MVMatrix@32:64M u_NormalMatrix@160:48MC u_PMatrix@96:64M u_PointLightSourcePosition@0:16C "
     "u_SpotLightSourcePosition@16:16C u_matrixPalette@208:2880x180",
     144, 129,
     "u_AmbientLightSourceColor@112:16C u_DirLightSourceColor@0:16C u_DirLightSourceDirection@16:16C "
     "u_PointLightSourceColor@32:16C u_PointLightSourceRangeInverse@48:16 u_SpotLightSourceColor@64:16C "
     "u_SpotLightSourceDirection@80:16C u_SpotLightSourceInnerAngleCos@96:4 "
     "u_SpotLightSourceOuterAngleCos@100:4 u_SpotLightSourceRangeInverse@104:8 u_color@128:16 u_texture#0"},
    {22, "a_normal=1 a_position=2 a_texCoord=0", 272, 209,
     "u_MVMatrix@32:64M u_MVPMatrix@208:64M u_NormalMatrix@160:48MC u_PMatrix@96:64M "
     "u_PointLightSourcePosition@0:16C u_SpotLightSourcePosition@16:16C",
     144, 129,
     "u_AmbientLightSourceColor@112:16C u_DirLightSourceColor@0:16C u_DirLightSourceDirection@16:16C "
     "u_PointLightSourceColor@32:16C u_PointLightSourceRangeInverse@48:16 u_SpotLightSourceColor@64:16C "
     "u_SpotLightSourceDirection@80:16C u_SpotLightSourceInnerAngleCos@96:4 "
     "u_SpotLightSourceOuterAngleCos@100:4 u_SpotLightSourceRangeInverse@104:8 u_color@128:16 u_texture#0"},
    {23, "a_normal=1 a_position=2 a_texCoord=0", 272, 209,
     "u_MVMatrix@32:64M u_MVPMatrix@208:64M u_NormalMatrix@160:48MC u_PMatrix@96:64M "
     "u_PointLightSourcePosition@0:16C u_SpotLightSourcePosition@16:16C",
     144, 129,
     "u_AmbientLightSourceColor@112:16C u_DirLightSourceColor@0:16C u_DirLightSourceDirection@16:16C "
     "u_PointLightSourceColor@32:16C u_PointLightSourceRangeInverse@48:16 u_SpotLightSourceColor@64:16C "
     "u_SpotLightSourceDirection@80:16C u_SpotLightSourceInnerAngleCos@96:4 "
     "u_SpotLightSourceOuterAngleCos@100:4 u_SpotLightSourceRangeInverse@104:8 u_color@128:16"},
    {24, "a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 16, 1, "u_color@0:16 u_texture#0"},
    {25, "a_position=0 a_texCoord=1", 64, 1, "u_MVPMatrix@0:64M", 16, 1, "u_color@0:16"},
    {26, "a_binormal=3 a_normal=1 a_position=4 a_tangent=2 a_texCoord=0", 304, 241,
     "u_DirLightSourceDirection@0:16C u_MVMatrix@64:64M u_MVPMatrix@240:64M u_NormalMatrix@192:48MC "
     "u_PMatrix@128:64M u_PointLightSourcePosition@16:16C u_SpotLightSourceDirection@48:16C "
     "u_SpotLightSourcePosition@32:16C",
     144, 129,
     "u_AmbientLightSourceColor@112:16C u_DirLightSourceColor@0:16C u_DirLightSourceDirection@16:16C "
     "u_PointLightSourceColor@32:16C u_PointLightSourceRangeInverse@48:16 u_SpotLightSourceColor@64:16C "
     "u_SpotLightSourceDirection@80:16C u_SpotLightSourceInnerAngleCos@96:4 "
     "u_SpotLightSourceOuterAngleCos@100:4 u_SpotLightSourceRangeInverse@104:8 u_color@128:16 u_normalTex#0 "
     "u_texture#1"},
    {27, "a_binormal=3 a_blendIndex=6 a_blendWeight=5 a_normal=1 a_position=4 a_tangent=2 a_texCoord=0", 3120,
     241,
     "u_DirLightSourceDirection@0:16C u_MVMatrix@64:64M u_NormalMatrix@192:48MC u_PMatrix@128:64M "
     "u_PointLightSourcePosition@16:16C u_SpotLightSourceDirection@48:16C u_SpotLightSourcePosition@32:16C "
     "u_matrixPalette@240:2880x180",
     144, 129,
     "u_AmbientLightSourceColor@112:16C u_DirLightSourceColor@0:16C u_DirLightSourceDirection@16:16C "
     "u_PointLightSourceColor@32:16C u_PointLightSourceRangeInverse@48:16 u_SpotLightSourceColor@64:16C "
     "u_SpotLightSourceDirection@80:16C u_SpotLightSourceInnerAngleCos@96:4 "
     "u_SpotLightSourceOuterAngleCos@100:4 u_SpotLightSourceRangeInverse@104:8 u_color@128:16 u_normalTex#0 "
     "u_texture#1"},
    {28, "a_color=1 a_position=0 a_texCoord=2", 64, 1, "u_PMatrix@0:64M", 16, 1, "u_color@0:16 u_texture#0"},
    {29, "a_color=1 a_position=0 a_texCoord=2", 64, 1, "u_PMatrix@0:64M", 16, 1, "u_color@0:16"},
};

// Writes a program's attributes in the notation of the table. Going through a std::map makes the
// text independent of the order in which the program's own container iterates.
std::string attributesOf(const be::Program& program) {
  std::map<std::string, int> sorted;
  for (const auto& [name, info] : program.getActiveAttributes()) sorted[name] = info.location;
  std::string text;
  for (const auto& [name, location] : sorted) {
    // The separator goes before every entry but the first, so the text has no trailing space and
    // can be compared whole, as in "a_color=2 a_position=0".
    text += (text.empty() ? "" : " ") + name + "=" + std::to_string(location);
  }
  return text;
}

// Writes one stage's uniforms and textures in the notation of the table, so that a single string
// comparison covers names, offsets, sizes and flags, and also catches a uniform too many or too
// few.
std::string uniformsOf(const be::Program& program, be::ShaderStage stage) {
  const auto& infos = program.getAllActiveUniformInfo(stage);
  // std::map orders names by character code, capitals before small letters. The table's strings
  // must follow that: u_SpotLightSourceRangeInverse stands before u_color, and u_PMatrix before
  // u_matrixPalette.
  const std::map<std::string, be::UniformInfo> sorted(infos.begin(), infos.end());
  std::string text;
  for (const auto& [name, info] : sorted) {
    text += text.empty() ? "" : " ";
    // Size 0 marks a texture. Its location is then a texture index instead of a byte offset, and
    // none of the suffixes below apply, so the loop moves on.
    if (info.size == 0) {
      text += name + "#" + std::to_string(info.location);
      continue;
    }
    text += name + "@" + std::to_string(info.location) + ":" + std::to_string(info.size);
    // The suffixes are appended in the fixed order xN, M, C, tN, and the expected strings depend
    // on it. The size before them is that of the whole array: 180 rows of 16 bytes are written
    // "2880x180".
    if (info.count > 1) text += "x" + std::to_string(info.count);
    if (info.isMatrix) text += "M";
    // M and C can occur together: a normal matrix of three padded rows takes 3 * 16 = 48 bytes and
    // is written "48MC".
    if (info.needConvert) text += "C";
    if (info.type != be::UniformInfo::kFloat) text += "t" + std::to_string(info.type);
  }
  return text;
}

using MetalShaderTest = MetalTest;

// Checks the table row by row, first the reflection of the two modules and then whether Metal
// accepts them as a pair. A program can reflect correctly and still fail to link, so both halves
// are needed.
TEST_F(MetalShaderTest, EveryBuiltinProgramTranslatesLinksAndReflectsAsTabled) {
  for (const Reflection& expected : kBuiltinReflections) {
    SCOPED_TRACE("program type " + std::to_string(expected.type));
    auto* program = static_cast<be::ProgramMTL*>(be::Program::getBuiltinProgram(expected.type));
    // These are ASSERTs because the lines below dereference the program and need its functions. A
    // failure here ends the whole test, so the rows after it are not checked in that run.
    ASSERT_NE(program, nullptr);
    ASSERT_NE(program->getVertexShader()->getMTLFunction(), nullptr);
    ASSERT_NE(program->getFragmentShader()->getMTLFunction(), nullptr);

    // The left side is a std::string, so the comparison is of the characters and not of the
    // pointer held in the table.
    EXPECT_EQ(attributesOf(*program), expected.attributes);
    EXPECT_EQ(program->getUniformBufferSize(be::ShaderStage::VERTEX), expected.vertexBlockSize);
    EXPECT_EQ(program->getMaxVertexLocation(), expected.maxVertexLocation);
    EXPECT_EQ(uniformsOf(*program, be::ShaderStage::VERTEX), expected.vertexUniforms);
    EXPECT_EQ(program->getUniformBufferSize(be::ShaderStage::FRAGMENT), expected.fragmentBlockSize);
    EXPECT_EQ(program->getMaxFragmentLocation(), expected.maxFragmentLocation);
    EXPECT_EQ(uniformsOf(*program, be::ShaderStage::FRAGMENT), expected.fragmentUniforms);

    // Linking happens when the first pipeline state is made of the pair.
    auto* state = newState(program);
    // A pipeline of its own for each program, so that the state checked below cannot be one left
    // from an earlier row.
    auto* pipeline = newPipeline();
    be::PipelineDescriptor descriptor;
    descriptor.programState = state;
    pipeline->update(descriptor, be::RenderPassDescriptor{});
    EXPECT_NE(pipeline->getMTLRenderPipelineState(), nullptr);
  }
  // Checked once after the loop: a message logged for any of the programs fails the test, even if
  // all their functions and pipeline states were made.
  EXPECT_EQ(systemLogLines(), std::vector<std::string>{});
}

// Looks names up both by the engine's enumerators and by string, for names the program has and
// names it lacks.
TEST_F(MetalShaderTest, BuiltinNamesResolveThroughTheModulesTables) {
  auto* program = be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR);
  EXPECT_EQ(program->getAttributeLocation(be::Attribute::POSITION), 0);
  EXPECT_EQ(program->getAttributeLocation(be::Attribute::TEXCOORD), 1);
  EXPECT_EQ(program->getAttributeLocation(be::Attribute::COLOR), 2);
  // A name the program does not have answers -1, which cannot be mistaken for index 0, the
  // position attribute.
  EXPECT_EQ(program->getAttributeLocation("a_missing"), -1);

  const be::UniformLocation mvp = program->getUniformLocation(be::Uniform::MVP_MATRIX);
  // The first number is the place in the vertex stage, the second the place in the fragment stage,
  // and -1 stands for a stage that lacks the uniform. The matrix is at byte 0 of the vertex block.
  EXPECT_EQ(mvp, (be::UniformLocation{0, -1, be::ShaderStage::VERTEX}));
  const be::UniformLocation texture = program->getUniformLocation(be::Uniform::TEXTURE);
  // For a texture the number is its index, so this 0 does not mean byte 0 of a fragment block.
  EXPECT_EQ(texture, (be::UniformLocation{-1, 0, be::ShaderStage::FRAGMENT}));
  // An absent uniform still reports the FRAGMENT stage. Only the two -1 values tell it from one
  // that exists, so the stage alone must not be used as a test for presence.
  EXPECT_EQ(program->getUniformLocation(be::Uniform::TEXTURE1),
            (be::UniformLocation{-1, -1, be::ShaderStage::FRAGMENT}));
  EXPECT_EQ(program->getUniformLocation("u_nothing"),
            (be::UniformLocation{-1, -1, be::ShaderStage::FRAGMENT}));

  // A program with several fragment uniforms, to show that each enumerator finds its own offset.
  // The expected 0, 16 and 32 agree with the only table row that has u_effectType.
  auto* effect = be::Program::getBuiltinProgram(be::ProgramType::TEXT_EFFECT);
  EXPECT_EQ(effect->getUniformLocation(be::Uniform::EFFECT_COLOR),
            (be::UniformLocation{-1, 0, be::ShaderStage::FRAGMENT}));
  EXPECT_EQ(effect->getUniformLocation(be::Uniform::TEXT_COLOR),
            (be::UniformLocation{-1, 16, be::ShaderStage::FRAGMENT}));
  EXPECT_EQ(effect->getUniformLocation(be::Uniform::EFFECT_TYPE),
            (be::UniformLocation{-1, 32, be::ShaderStage::FRAGMENT}));
}

// The uniforms cover the layout cases: a matrix, a full vec4, an array of padded vec3 and a lone
// float at the end. main reads each of them, because an unused uniform need not be active and the
// lookups by name would then throw.
constexpr const char* kBlockVertex = R"(
attribute vec4 a_position;
uniform mat4 u_matrix;
uniform vec4 u_tint;
uniform vec3 u_offsets[4];
uniform float u_both;
void main() { gl_Position = u_matrix * a_position + u_tint + vec4(u_offsets[1], u_both); }
)";

// u_both is declared here as well as in the vertex stage, where it has a different offset. That
// gives one name with two locations.
constexpr const char* kBlockFragment = R"(
uniform sampler2D u_first;
uniform sampler2D u_second;
uniform float u_both;
varying vec2 v_texCoord;
void main() { gl_FragColor = texture2D(u_first, v_texCoord) + texture2D(u_second, v_texCoord) * u_both; }
)";

// Works on a program whose layout can be calculated by hand. The last uniform ends at 144 + 4 =
// 148, and rounding up to the 16-byte alignment of the matrix gives the block its 160 bytes.
TEST_F(MetalShaderTest, UniformBlockSizesOffsetsArraysAndTexturesOfACustomProgram) {
  auto* program = keep(device->newProgram(kBlockVertex, kBlockFragment));
  const auto& vertex = program->getAllActiveUniformInfo(be::ShaderStage::VERTEX);
  // mat4 at 0, vec4 at 64, vec3[4] at 80 in 16-byte rows, float at 144; block 160.
  EXPECT_EQ(program->getUniformBufferSize(be::ShaderStage::VERTEX), 160u);
  EXPECT_EQ(vertex.at("u_matrix").size, 64u);
  EXPECT_TRUE(vertex.at("u_matrix").isMatrix);
  EXPECT_EQ(vertex.at("u_tint").location, 64);
  EXPECT_EQ(vertex.at("u_tint").size, 16u);
  EXPECT_EQ(vertex.at("u_tint").count, 1);
  // A vec4 fills its 16-byte row, so its data can be copied as it is; the vec3 array below is what
  // needs converting.
  EXPECT_FALSE(vertex.at("u_tint").needConvert);
  EXPECT_EQ(vertex.at("u_offsets").location, 80);
  EXPECT_EQ(vertex.at("u_offsets").count, 4);
  // Four rows of 16 bytes, not 4 * 12 = 48: the size counts the bytes in the block, not those a
  // caller passes in.
  EXPECT_EQ(vertex.at("u_offsets").size, 64u);
  EXPECT_TRUE(vertex.at("u_offsets").needConvert);
  EXPECT_EQ(vertex.at("u_both").size, 16u);  // up to the block's end
  // The last uniform starts at 144, and the maximum is one more than that. It says nothing of the
  // 160 bytes the block takes.
  EXPECT_EQ(program->getMaxVertexLocation(), 145);

  // Textures are listed by name with their index, but have no byte location.
  const auto& fragment = program->getAllActiveUniformInfo(be::ShaderStage::FRAGMENT);
  // Indices follow the two samplers, so u_second gets 1. The size of 0 is what uniformsOf goes by
  // to recognise a texture.
  EXPECT_EQ(fragment.at("u_second").location, 1);
  EXPECT_EQ(fragment.at("u_second").size, 0u);
  EXPECT_EQ(program->getActiveUniformInfo(be::ShaderStage::FRAGMENT, 0).location, 0);  // u_both
  // The name exists in both stages, so both numbers are filled in, byte 144 of the vertex block
  // and byte 0 of the fragment block, and the stage is the combined value.
  EXPECT_EQ(program->getUniformLocation("u_both"),
            (be::UniformLocation{144, 0, be::ShaderStage::VERTEX_AND_FRAGMENT}));
  EXPECT_EQ(program->getUniformLocation("u_tint"), (be::UniformLocation{64, -1, be::ShaderStage::VERTEX}));
  // There is no block for the combined stage, so it answers 0. A caller that needs both sizes has
  // to ask for each stage by itself.
  EXPECT_EQ(program->getUniformBufferSize(be::ShaderStage::VERTEX_AND_FRAGMENT), 0u);

  // An offset without a uniform answers an empty entry, which stays.
  const be::UniformInfo& missing = program->getActiveUniformInfo(be::ShaderStage::VERTEX, 8);
  // Byte 8 lies inside u_matrix, which covers 0 to 63, but no uniform starts there. The lookup
  // matches starting offsets only and does not search for the uniform that contains the byte.
  EXPECT_EQ(missing.location, -1);
  EXPECT_EQ(missing.count, 0);
  // Compares addresses, not contents: asking again for the same offset must return the very same
  // entry, so the reference taken above still refers to it.
  EXPECT_EQ(&program->getActiveUniformInfo(be::ShaderStage::VERTEX, 8), &missing);
}

// Follows tightly packed vectors from setUniform into the vertex buffer. This is the conversion
// that the needConvert flag announces.
TEST_F(MetalShaderTest, ProgramStateWritesPaddedVectorsWhereTheShaderReadsThem) {
  auto* program = keep(device->newProgram(kBlockVertex, kBlockFragment));
  auto* state = keep(new be::ProgramState(program));
  // Two vec3 without padding, 24 bytes, for an array of four: a write may cover just the first
  // elements.
  const float offsets[6] = {1, 2, 3, 4, 5, 6};
  state->setUniform(state->getUniformLocation("u_offsets"), offsets, sizeof(offsets));
  const char* bytes = nullptr;
  size_t size = 0;
  state->getVertexUniformBuffer(&bytes, size);
  // Must hold before the buffer is read, since the floats checked below lie at bytes 80 to 111.
  ASSERT_EQ(size, 160u);
  const auto* floats = reinterpret_cast<const float*>(bytes + 80);
  // Each vector gets a fourth float of 0 to fill its row, so the second starts at byte 96, where
  // the shader reads u_offsets[1]. Copied without padding, byte 96 would hold the 5 instead of the
  // 4.
  EXPECT_EQ(std::vector<float>(floats, floats + 8), (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0}));
}

// Shows the definition twice, in the hash of the module's text and in the colour the compiled
// shader draws.
TEST_F(MetalShaderTest, FragmentStagesAreCompiledWithMetalDefined) {
  const std::string fragment = R"(
void main() {
#ifdef METAL
  gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0);
#else
  gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);
#endif
}
)";
  auto* program = static_cast<be::ProgramMTL*>(keep(device->newProgram(engine::VS_POSITION_COLOR, fragment)));
  // The hash is taken of the text with the definition line in front. The vertex text below is
  // hashed as it was passed in, so only the fragment stage gets that line.
  EXPECT_EQ(program->getFragmentShader()->getHashValue(),
            std::hash<std::string>{}("#define METAL\n" + fragment));
  EXPECT_EQ(program->getVertexShader()->getHashValue(), std::hash<std::string>{}(engine::VS_POSITION_COLOR));
  EXPECT_EQ(program->getFragmentShader()->getShaderStage(), be::ShaderStage::FRAGMENT);

  auto* target = newTexture(4, 4, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  auto* commands = newCommandBuffer();
  commands->beginFrame();
  drawQuads(commands, newPipeline(), clearingPass(target), newState(program, 4, 4), {quad(0, 0, 4, 4)}, {}, 4,
            4);
  commands->endFrame();
  // The rectangle is the whole target, so the second colour has no pixels to apply to. Any red
  // pixel would mean that the #else branch was compiled.
  EXPECT_TRUE(readBack(target).covers(0, 0, 4, 4, kGreen, kGreen));
}

// Compares module pointers: equal vertex text must give one shared object, while the differing
// fragment texts give two.
TEST_F(MetalShaderTest, ProgramsShareModulesOfTheSameText) {
  auto* first = static_cast<be::ProgramMTL*>(keep(device->newProgram(kBlockVertex, kBlockFragment)));
  auto* second = static_cast<be::ProgramMTL*>(
      keep(device->newProgram(kBlockVertex, "void main() { gl_FragColor = vec4(1.0); }")));
  EXPECT_EQ(first->getVertexShader(), second->getVertexShader());
  EXPECT_NE(first->getFragmentShader(), second->getFragmentShader());
  // The cache's reference and one per program.
  EXPECT_EQ(first->getVertexShader()->getReferenceCount(), 3u);
}

// A shader that does not translate still yields a program object. The failure shows in the missing
// function, in locations of -1 and in the log, so a non-null program is no sign that its shaders
// work.
TEST_F(MetalShaderTest, TranslationFailureIsLoggedWithTheSourceAndLeavesNoFunction) {
  const std::string broken = "void main() { gl_Position = undeclared; }";
  auto* program = static_cast<be::ProgramMTL*>(keep(device->newProgram(broken, kBlockFragment)));
  EXPECT_EQ(program->getVertexShader()->getMTLFunction(), nullptr);
  EXPECT_EQ(program->getAttributeLocation(be::Attribute::POSITION), -1);
  EXPECT_EQ(program->getMaxVertexLocation(), -1);
  const auto lines = systemLogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Can not translate GLSL shader to metal shader:");
  // The source appears without a "#define METAL" line, as it is a vertex shader.
  EXPECT_EQ(lines[1], broken);

  // Metal refuses a pipeline of such a module; the refusal is logged and not cached.
  auto* pipeline = newPipeline();
  be::PipelineDescriptor descriptor;
  descriptor.programState = keep(new be::ProgramState(program));
  pipeline->update(descriptor, be::RenderPassDescriptor{});
  EXPECT_EQ(pipeline->getMTLRenderPipelineState(), nullptr);
  // With nothing cached for the failed descriptor, a later update cannot be handed the failure as
  // if it were a finished state.
  EXPECT_EQ(pipeline->getCachedStateCount(), 0u);
  // Reading the log does not empty it: the two lines of the translation failure come first again,
  // and the new one is at index 2.
  const auto after = systemLogLines();
  ASSERT_EQ(after.size(), 3u);
  // rfind with start position 0 can only match at the beginning, so this is a test for a prefix.
  // What follows it is the reason for the refusal, which the test prints but does not compare.
  EXPECT_EQ(after[2].rfind("Can not create renderpipeline state: ", 0), 0u) << after[2];
}

}  // namespace
}  // namespace metaltest
