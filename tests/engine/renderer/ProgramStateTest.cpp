/*
 * Exercises the per-object shader state: uniform bytes for two stages, bound textures, callbacks,
 * automatic bindings and the vertex layout. The fixture builds one program from the two small
 * sources below and a state on top of it, and the tests write through uniform locations and read
 * the raw buffers back. Expected contents are written as byte vectors, so padding and untouched
 * neighbours can be checked exactly. Textures are followed through their reference counts, which
 * show who holds them at each step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "engine/renderer/backend/ProgramState.h"
#include "support/RecordingDevice.h"

namespace be = engine::backend;
using halcytest::RecordingProgram;

namespace {

// Declares one uniform for each shape the tests need. Their order matters too: u_normal comes
// directly after u_pair, and ShortDataIsReadOnlyUpToItsSize uses it as the neighbour that must
// stay untouched.
constexpr const char* kVertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
uniform vec3 u_light;
uniform vec3 u_pair[2];
uniform mat3 u_normal;
uniform ivec3 u_cells;
uniform bvec3 u_flags;
uniform vec4 u_tint;
void main() { gl_Position = u_MVPMatrix * a_position; }
)";

// u_tint appears here as well as in the vertex source, which gives it a location in both stages.
// It is the only uniform here that isn't a sampler, so the fragment buffer is exactly one vec4, or
// 16 bytes.
constexpr const char* kFragment = R"(
uniform vec4 u_tint;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
void main() { gl_FragColor = u_tint; }
)";

// Gives each test a fresh program and state, so uniform buffers start out zeroed and no test sees
// another's writes.
class ProgramStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = static_cast<RecordingProgram*>(device->newProgram(kVertex, kFragment));
    state = new be::ProgramState(program);
  }
  // Gives back the two references taken in SetUp, the state first because it was built on the
  // program.
  void TearDown() override {
    state->release();
    program->release();
  }

  // Copies count bytes starting at the uniform's vertex offset. Nothing is checked here: the name
  // has to exist in the vertex stage, and the offset plus count has to stay inside the buffer.
  std::vector<unsigned char> vertexBytes(const std::string& name, size_t count) const {
    const char* buffer = nullptr;
    size_t size = 0;
    state->getVertexUniformBuffer(&buffer, size);
    const int offset = program->getUniformLocation(name).vertexLocation;
    return std::vector<unsigned char>(buffer + offset, buffer + offset + count);
  }

  // The element type follows from the literals, so {1.f, 2.f} gives eight bytes of float and {7,
  // 8} eight bytes of int. Leaving out the f suffix would produce doubles and shift all that
  // follows.
  template <typename T>
  static std::vector<unsigned char> bytesOf(std::initializer_list<T> values) {
    std::vector<unsigned char> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
  }

  // As a member, the device exists before SetUp runs and is destroyed after TearDown, so it
  // outlives the program and state made with it.
  halcytest::ScopedRecordingDevice device;
  RecordingProgram* program = nullptr;
  be::ProgramState* state = nullptr;
};

// A vec3 of 12 bytes is stored as 16, two of them grow from 24 to 32, and a mat3 grows from 36 to
// 48. The bool vector follows the same pattern with one byte per component, so its three bytes
// become four, not sixteen.
TEST_F(ProgramStateTest, PadsThreeComponentUniformsToSixteenByteRows) {
  struct Case {
    const char* name;
    std::vector<unsigned char> input;
    std::vector<unsigned char> stored;
  };
  const Case cases[] = {
      {"u_light", bytesOf({1.f, 2.f, 3.f}), bytesOf({1.f, 2.f, 3.f, 0.f})},
      {"u_pair", bytesOf({1.f, 2.f, 3.f, 4.f, 5.f, 6.f}), bytesOf({1.f, 2.f, 3.f, 0.f, 4.f, 5.f, 6.f, 0.f})},
      {"u_normal", bytesOf({1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f}),
       bytesOf({1.f, 2.f, 3.f, 0.f, 4.f, 5.f, 6.f, 0.f, 7.f, 8.f, 9.f, 0.f})},
      {"u_cells", bytesOf({7, 8, 9}), bytesOf({7, 8, 9, 0})},
      {"u_flags", std::vector<unsigned char>{1, 0, 1}, std::vector<unsigned char>{1, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fill with garbage first: padding must overwrite it with zeros.
    const std::vector<unsigned char> garbage(c.stored.size(), 0xAB);
    // This call stores the bytes as they are, at the padded size, whereas setUniform below takes
    // tightly packed input and inserts the padding itself.
    state->setVertexUniform(program->getUniformLocation(c.name).vertexLocation, garbage.data(),
                            garbage.size());
    state->setUniform(program->getUniformLocation(c.name), c.input.data(), c.input.size());
    EXPECT_EQ(vertexBytes(c.name, c.stored.size()), c.stored);
  }
}

// Passes 12 bytes where the array has room for 24 packed ones. Reading on to the declared size
// would run past the end of the vector.
TEST_F(ProgramStateTest, ShortDataIsReadOnlyUpToItsSize) {
  // One vec3 given for a two-element array: the second element stays zero.
  const auto one = bytesOf({1.f, 2.f, 3.f});
  state->setUniform(program->getUniformLocation("u_pair"), one.data(), one.size());
  EXPECT_EQ(vertexBytes("u_pair", 32), bytesOf({1.f, 2.f, 3.f, 0.f, 0.f, 0.f, 0.f, 0.f}));
  // The neighbour after the array is untouched.
  EXPECT_EQ(vertexBytes("u_normal", 4), bytesOf({0.f}));
}

TEST_F(ProgramStateTest, UniformInBothStagesIsWrittenToBoth) {
  const auto location = program->getUniformLocation("u_tint");
  // Both offsets are used below, so the test stops here if the uniform wasn't found in both
  // stages.
  ASSERT_EQ(location.shaderStage, be::ShaderStage::VERTEX_AND_FRAGMENT);
  const auto tint = bytesOf({0.1f, 0.2f, 0.3f, 0.4f});
  state->setUniform(location, tint.data(), tint.size());
  EXPECT_EQ(vertexBytes("u_tint", 16), tint);
  const char* buffer = nullptr;
  size_t size = 0;
  state->getFragmentUniformBuffer(&buffer, size);
  EXPECT_EQ(
      std::vector<unsigned char>(buffer + location.fragmentLocation, buffer + location.fragmentLocation + 16),
      tint);
}

// The version lets a user of the state notice changed uniforms without comparing buffers, so a
// write that leaves the bytes as they were must not move it.
TEST_F(ProgramStateTest, UniformVersionMovesOnlyWithWritesThatChangeBytes) {
  const auto one = bytesOf({1.f, 2.f, 3.f, 4.f});
  const auto two = bytesOf({5.f, 6.f, 7.f, 8.f});
  const auto light = bytesOf({1.f, 2.f, 3.f});
  struct Step {
    const char* what;
    std::function<void()> write;
    bool moves;
  };
  // The steps depend on their order, since each write is compared with what the previous ones left
  // behind. Repeating the vec3 checks that the comparison copes with padding: 12 input bytes have
  // to match 16 stored ones. The last location, 1 << 20, lies far outside the buffer, so that
  // write is dropped and the version stays.
  const Step steps[] = {
      {"a new value",
       [&] { state->setUniform(program->getUniformLocation("u_tint"), one.data(), one.size()); }, true},
      {"the same value",
       [&] { state->setUniform(program->getUniformLocation("u_tint"), one.data(), one.size()); }, false},
      {"another value",
       [&] { state->setUniform(program->getUniformLocation("u_tint"), two.data(), two.size()); }, true},
      {"a padded value",
       [&] { state->setUniform(program->getUniformLocation("u_light"), light.data(), light.size()); }, true},
      {"the same padded value",
       [&] { state->setUniform(program->getUniformLocation("u_light"), light.data(), light.size()); }, false},
      {"a location out of the buffer", [&] { state->setVertexUniform(1 << 20, one.data(), one.size()); },
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const uint64_t before = state->getUniformVersion();
    step.write();
    EXPECT_EQ(state->getUniformVersion() != before, step.moves);
  }
}

// Offers 4096 bytes to a uniform of 16, which has to be cut at the end of the buffer instead of
// enlarging it. Locations of -1, the mark of a name that wasn't found, have to be ignored in both
// stages.
TEST_F(ProgramStateTest, WritesNeverPassTheBufferEnd) {
  const auto location = program->getUniformLocation("u_tint");
  const std::vector<unsigned char> tooLong(4096, 0x11);
  state->setUniform(location, tooLong.data(), tooLong.size());
  state->setUniform({-1, -1, be::ShaderStage::VERTEX_AND_FRAGMENT}, tooLong.data(), tooLong.size());
  const char* buffer = nullptr;
  size_t size = 0;
  state->getFragmentUniformBuffer(&buffer, size);
  EXPECT_EQ(size, 16u);
}

TEST_F(ProgramStateTest, RebindingATextureReleasesTheFirst) {
  auto* first = device->newTexture(be::TextureDescriptor{});
  auto* second = device->newTexture(be::TextureDescriptor{});
  const auto location = program->getUniformLocation(be::Uniform::TEXTURE1);
  state->setTexture(location, 1, first);
  // One reference belongs to the test and one to the state. Binding another texture at the same
  // location gives the state's reference back.
  EXPECT_EQ(first->getReferenceCount(), 2u);
  state->setTexture(location, 1, second);
  EXPECT_EQ(first->getReferenceCount(), 1u);
  EXPECT_EQ(second->getReferenceCount(), 2u);
  // Bindings are kept by location within each stage. The sampler is declared only in the fragment
  // source, so the vertex side stays empty.
  const auto& infos = state->getFragmentTextureInfos();
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos.at(location.fragmentLocation).getTextures().front(), second);
  EXPECT_TRUE(state->getVertexTextureInfos().empty());
  first->release();
  second->release();
}

TEST_F(ProgramStateTest, CloneKeepsValuesAndSharesLayoutButNotCallbacks) {
  auto* texture = device->newTexture(be::TextureDescriptor{});
  state->setTexture(program->getUniformLocation(be::Uniform::TEXTURE), 0, texture);
  const auto light = bytesOf({1.f, 2.f, 3.f});
  state->setUniform(program->getUniformLocation("u_light"), light.data(), light.size());
  // The callback receives the state it is called for. The clone is expected to start without any,
  // while the source state keeps its own.
  state->setCallbackUniform(program->getUniformLocation("u_tint"),
                            [](be::ProgramState*, const be::UniformLocation&) {});

  be::ProgramState* copy = state->clone();
  // The test, the state and the copy each hold the texture, so the clone took a reference of its
  // own.
  EXPECT_EQ(texture->getReferenceCount(), 3u);
  EXPECT_TRUE(copy->getCallbackUniforms().empty());
  EXPECT_EQ(state->getCallbackUniforms().size(), 1u);
  const char* a = nullptr;
  const char* b = nullptr;
  size_t sizeA = 0, sizeB = 0;
  state->getVertexUniformBuffer(&a, sizeA);
  copy->getVertexUniformBuffer(&b, sizeB);
  ASSERT_EQ(sizeA, sizeB);
  EXPECT_EQ(std::memcmp(a, b, sizeA), 0);
  // Equal contents at different addresses: a later uniform write to the copy can't reach the
  // source state.
  EXPECT_NE(a, b);

  // The layout, in contrast, is one shared object, so a stride set through the copy shows up in
  // the source state as well.
  copy->getVertexLayout()->setLayout(24);
  EXPECT_EQ(state->getVertexLayout()->getStride(), 24u);
  copy->release();
  EXPECT_EQ(texture->getReferenceCount(), 2u);
  texture->release();
}

TEST_F(ProgramStateTest, AutoBindingStopsAtTheFirstResolverThatHandlesIt) {
  // Constructing a resolver is enough to register it, and destroying it takes it off the list; the
  // test never passes one to the state. Resolvers are asked in the order they were made until one
  // returns true.
  struct Resolver : be::ProgramState::AutoBindingResolver {
    explicit Resolver(bool answer) : answer(answer) {}
    bool resolveAutoBinding(be::ProgramState*, const std::string&, const std::string&) override {
      ++calls;
      return answer;
    }
    bool answer;
    int calls = 0;
  };
  Resolver declines(false);
  Resolver handles(true);
  // Lives on the heap so that it can be destroyed in the middle of the test. The second binding
  // then has to work with the shortened list.
  auto after = std::make_unique<Resolver>(true);
  state->setParameterAutoBinding("u_tint", "SCENE_TINT");
  EXPECT_EQ(declines.calls, 1);
  EXPECT_EQ(handles.calls, 1);
  EXPECT_EQ(after->calls, 0);
  after.reset();
  state->applyAutoBinding("u_tint", "SCENE_TINT");
  EXPECT_EQ(handles.calls, 2);
}

// Attributes are stored by name, so the second a_position replaces format, offset and index
// together. An index of -1 converted to size_t is what a failed attribute lookup turns into, and
// such an entry is skipped, which leaves one attribute in the layout.
TEST(VertexLayoutTest, SecondAttributeOfSameNameReplacesFirstAndMissingIndexIsIgnored) {
  be::VertexLayout layout;
  EXPECT_FALSE(layout.isValid());
  layout.setAttribute("a_position", 0, be::VertexFormat::FLOAT2, 0, false);
  layout.setAttribute("a_position", 1, be::VertexFormat::FLOAT3, 4, false);
  layout.setAttribute("a_missing", static_cast<size_t>(-1), be::VertexFormat::FLOAT, 0, false);
  layout.setLayout(24);
  ASSERT_EQ(layout.getAttributes().size(), 1u);
  const auto& attribute = layout.getAttributes().at("a_position");
  EXPECT_EQ(attribute.format, be::VertexFormat::FLOAT3);
  EXPECT_EQ(attribute.offset, 4u);
  EXPECT_EQ(attribute.index, 1u);
  EXPECT_TRUE(layout.isValid());
  EXPECT_EQ(layout.getVertexStepMode(), be::VertexStepMode::VERTEX);
}

}  // namespace
