// Device facts and the failures of its factories.
#include <gtest/gtest.h>

#include "GpuTestContext.h"

namespace gputest {
namespace {

using DeviceTest = GpuTest;

// Feature sets 10000 to 10005 are accepted as one closed range, so the numbers on both sides of it
// must be refused. Descriptors that cannot make a texture give null rather than a texture of some
// fallback kind.
TEST_F(DeviceTest, AnswersFeatureSetsAndFormatSupport) {
  EXPECT_FALSE(device_->name().empty());
  for (uint32_t set = 10000; set <= 10005; ++set) EXPECT_TRUE(device_->supportsFeatureSet(set)) << set;
  EXPECT_FALSE(device_->supportsFeatureSet(9999));
  EXPECT_FALSE(device_->supportsFeatureSet(10006));
  EXPECT_TRUE(device_->isDepth24Stencil8PixelFormatSupported());
  EXPECT_EQ(device_->newTexture(
                mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::Invalid, 4, 4, false)),
            nullptr);
  // A zero width alone is enough for a refusal; the format and the height here are usable.
  EXPECT_EQ(device_->newTexture(
                mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::RGBA8Unorm, 0, 4, false)),
            nullptr);
  auto cube = device_->newTexture(
      mtl::TextureDescriptor::textureCubeDescriptor(mtl::PixelFormat::RGBA8Unorm, 8, true));
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->textureType(), mtl::TextureType::TypeCube);
  // A full mipmap chain halves the edge down to one texel: 8, 4, 2, 1 makes four levels.
  EXPECT_EQ(cube->mipmapLevelCount(), 4u);
}

TEST_F(DeviceTest, LibraryCompileFailuresComeWithADescription) {
  std::shared_ptr<mtl::Error> error;
  // This source has no xlat-entry line, unlike the next one, whose entry is named but whose body
  // does not compile. Both must return null and fill in the error.
  EXPECT_EQ(device_->newLibraryWithSource("#version 330\nvoid main() {}\n", &error), nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_FALSE(error->description().empty());

  error.reset();
  EXPECT_EQ(device_->newLibraryWithSource("// xlat-entry xlatMtlMain2\n#version 330\nvoid main() { oops }\n",
                                          &error),
            nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code(), mtl::Error::LibraryCompileFailure);
  EXPECT_FALSE(error->localizedDescription().empty());

  auto translated = translator_.translate(mtl::ShaderTranslator::Vertex, kColorVertexShader);
  auto library = device_->newLibraryWithSource(translated->metalSource(), nullptr);
  ASSERT_NE(library, nullptr);
  // A translated shader's library holds a single function, named after its stage. Asking the
  // vertex library for the fragment name therefore finds nothing.
  EXPECT_EQ(library->functionNames(), std::vector<std::string>{"xlatMtlMain1"});
  EXPECT_EQ(library->newFunctionWithName("xlatMtlMain2"), nullptr);
  auto function = library->newFunctionWithName("xlatMtlMain1");
  ASSERT_NE(function, nullptr);
  // The two inputs are the attributes a_position and a_color; the matrix uniform is not counted
  // among them.
  EXPECT_EQ(function->reflection().inputs.size(), 2u);
}

TEST_F(DeviceTest, PipelinesNeedBothStagesAndShareTheLinkedProgram) {
  auto vertex = makeFunction(mtl::ShaderTranslator::Vertex, kColorVertexShader);
  auto fragment = makeFunction(mtl::ShaderTranslator::Fragment, kColorFragmentShader);
  struct Case {
    std::shared_ptr<mtl::Function> vertex, fragment;
  };
  // The last case has both functions set but in each other's place, so checking for null alone
  // would not catch it.
  for (const auto& c : {Case{vertex, nullptr}, Case{nullptr, fragment}, Case{fragment, vertex}}) {
    mtl::RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = c.vertex;
    descriptor.fragmentFunction = c.fragment;
    std::shared_ptr<mtl::Error> error;
    EXPECT_EQ(device_->newRenderPipelineState(descriptor, &error), nullptr);
    EXPECT_NE(error, nullptr);
  }
  // Varyings whose types differ between the stages fail at link time.
  auto other = makeFunction(mtl::ShaderTranslator::Fragment,
                            "varying vec3 v_color;\nvoid main() { gl_FragColor = vec4(v_color, 1.0); }\n");
  mtl::RenderPipelineDescriptor mismatched;
  mismatched.vertexFunction = vertex;
  mismatched.fragmentFunction = other;
  std::shared_ptr<mtl::Error> error;
  EXPECT_EQ(device_->newRenderPipelineState(mismatched, &error), nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code(), mtl::Error::PipelineFailure);

  mtl::RenderPipelineDescriptor descriptor;
  descriptor.vertexFunction = vertex;
  descriptor.fragmentFunction = fragment;
  auto opaque = device_->newRenderPipelineState(descriptor, nullptr);
  // Only the blending changes between the two descriptors. It is pipeline state and not part of
  // the linked program, so the pipelines are distinct while their program is the same object,
  // compared by address.
  descriptor.colorAttachments[0].blendingEnabled = true;
  auto blended = device_->newRenderPipelineState(descriptor, nullptr);
  ASSERT_NE(opaque, nullptr);
  ASSERT_NE(blended, nullptr);
  EXPECT_EQ(&opaque->program(), &blended->program());
}

}  // namespace
}  // namespace gputest
