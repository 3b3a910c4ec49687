/*
 * Checks the small value types and base behaviour of the rendering backend: equality of render
 * pass descriptors, hashing of uniform locations, comparison of stencil faces, texture creation by
 * type and the stencil reference. Recording doubles stand in for a real graphics device.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/renderer/backend/DepthStencilDescriptor.h"
#include "engine/renderer/backend/RenderPassDescriptor.h"
#include "engine/renderer/backend/UniformLocation.h"
#include "support/RecordingDevice.h"

namespace be = engine::backend;

TEST(BackendTypesTest, RenderPassDescriptorsDifferingInClearAlphaAreUnequal) {
  be::RenderPassDescriptor a;
  be::RenderPassDescriptor b;
  EXPECT_EQ(a, b);
  b.clearColorValue[3] = 1.0f;
  EXPECT_FALSE(a == b);
  // Starts again from equal descriptors, so the attached texture is the only difference.
  b = a;
  halcytest::RecordingTexture2D texture(be::TextureDescriptor{});
  b.colorAttachmentsTexture = &texture;
  EXPECT_FALSE(a == b);
}

TEST(BackendTypesTest, UniformLocationHashMixesAllThreeFields) {
  const be::UniformLocation location{2, 3, be::ShaderStage::VERTEX_AND_FRAGMENT};
  // The parts add up to 32 + 2 + 768 = 802.
  EXPECT_EQ(be::UniformLocationHash{}(location), (2u << 4) | 2u | (3u << 8));
  std::unordered_set<be::UniformLocation, be::UniformLocationHash> set;
  set.insert({0, -1, be::ShaderStage::VERTEX});
  set.insert({-1, 0, be::ShaderStage::FRAGMENT});
  // Repeats the first entry. It is dropped only if equal locations also hash alike, negative
  // fields included.
  set.insert({0, -1, be::ShaderStage::VERTEX});
  EXPECT_EQ(set.size(), 2u);
}

TEST(BackendTypesTest, DepthStencilStateKnowsWhenFacesAgree) {
  be::DepthStencilDescriptor descriptor;
  EXPECT_TRUE(halcytest::RecordingDepthStencilState(descriptor).isBackFrontStencilEqual());
  // Only the front face changes, so one differing mask is enough to make the faces unequal.
  descriptor.frontFaceStencil.readMask = 255;
  EXPECT_FALSE(halcytest::RecordingDepthStencilState(descriptor).isBackFrontStencilEqual());
}

TEST(BackendTypesTest, DeviceMakesTexturesOnlyOfKnownTypes) {
  halcytest::ScopedRecordingDevice device;
  be::TextureDescriptor descriptor;
  descriptor.textureType = be::TextureType::TEXTURE_CUBE;
  auto* cube = device->newTexture(descriptor);
  ASSERT_NE(cube, nullptr);
  EXPECT_NE(dynamic_cast<be::TextureCubemapBackend*>(cube), nullptr);
  // The caller holds a reference to the new texture and has to release it.
  cube->release();
  // A value outside the types the device makes gives null, with no fallback to another type.
  descriptor.textureType = static_cast<be::TextureType>(2);
  EXPECT_EQ(device->newTexture(descriptor), nullptr);
}

TEST(BackendTypesTest, CommandBufferStencilReferenceSetsBothFaces) {
  halcytest::CallLog log;
  halcytest::RecordingCommandBuffer buffer(log);
  buffer.setStencilReferenceValue(7);
  EXPECT_EQ(buffer.getStencilReferenceValueFront(), 7u);
  EXPECT_EQ(buffer.getStencilReferenceValueBack(), 7u);
  // With two arguments the front value comes first.
  buffer.setStencilReferenceValue(1, 2);
  EXPECT_EQ(buffer.getStencilReferenceValueFront(), 1u);
  EXPECT_EQ(buffer.getStencilReferenceValueBack(), 2u);
}
