// The Metal backend's device: made on first use from the window's layer, its
// facts about the GPU, the pixel-format table and the default depth-stencil
// texture that follows the window's size.
#include "MetalFixture.h"
#include "engine/base/Configuration.h"
#include "engine/base/PoolManager.h"
#include "engine/renderer/metal/DepthStencilStateMTL.h"
#include "engine/renderer/metal/DeviceInfoMTL.h"
#include "engine/renderer/metal/Utils.h"

namespace metaltest {
namespace {

using MetalDeviceTest = MetalTest;

// SetUp has already made the device through getInstance(), so the first calls here only find it
// again. The instance lives until destroyInstance(), which is why the second half has to destroy
// it before a changed layer can have an effect.
TEST_F(MetalDeviceTest, IsMadeOnceFromTheLayerAndOnlyWhileALayerIsSet) {
  EXPECT_EQ(be::Device::getInstance(), device);
  EXPECT_EQ(device->getMTLDevice(), gpu);
  ASSERT_NE(device->getMTLCommandQueue(), nullptr);
  const auto queue = device->getMTLCommandQueue();
  EXPECT_EQ(static_cast<be::DeviceMTL*>(be::Device::getInstance())->getMTLCommandQueue(), queue);

  // Without a layer there is nothing to draw on, so no device is made.
  be::Device::destroyInstance();
  // getInstance() makes a device on demand, so the layer has to be null when it is next called.
  // That call then returns null, and a later one can still succeed once a layer is set.
  be::DeviceMTL::setMetalLayer(nullptr);
  EXPECT_EQ(be::Device::getInstance(), nullptr);
  be::DeviceMTL::setMetalLayer(layer.get());
  // The fixture's member pointed at the destroyed device, so it is fetched anew. With the layer
  // and the device back in place, TearDown finds what it expects.
  device = dynamic_cast<be::DeviceMTL*>(be::Device::getInstance());
  ASSERT_NE(device, nullptr);
  EXPECT_NE(device->getMTLCommandQueue(), queue);
}

// The values are read through the base class DeviceInfo, as a caller without knowledge of Metal
// would read them.
TEST_F(MetalDeviceTest, DeviceInfoReportsTheNewestFeatureSetAndItsLimits) {
  const be::DeviceInfo* info = device->getDeviceInfo();
  ASSERT_NE(info, nullptr);
  // glGetString needs a current GL context, which SetUp made from the hidden window.
  EXPECT_STREQ(info->getRenderer(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  EXPECT_STREQ(info->getVendor(), "");
  EXPECT_STREQ(info->getExtension(), "");
  EXPECT_STREQ(info->getVersion(), "macOS_GPUFamily2_v1");
  EXPECT_EQ(info->getMaxVertexAttributes(), 31);
  EXPECT_EQ(info->getMaxTextureSize(), 16384);
  EXPECT_EQ(info->getMaxTextureUnits(), 128);
  EXPECT_EQ(info->getMaxSamplesAllowed(), 16);
  // ETC1, S3TC, ATITC, PVRTC, BGRA8888, discard, packed depth-stencil, VAO, map buffer, depth24, unknown.
  const bool expected[11] = {false, true, false, false, true, false, true, false, false, false, false};
  // The feature's number is its index in the table. Index 1 (S3TC), 4 (BGRA8888) and 6 (packed
  // depth-stencil) are true, and the last entry, 10, shows that an unknown feature is reported as
  // unsupported.
  for (int feature = 0; feature < 11; ++feature) {
    EXPECT_EQ(info->supportsFeature(feature), expected[feature]) << "feature " << feature;
  }
}

// A missing GPU is not an error for init(): it still returns true, with feature set -1, an empty
// version and limits of 0. S3TC depends on the feature set and is gone, while BGRA8888 is reported
// even here.
TEST_F(MetalDeviceTest, DeviceWithoutAFeatureSetHasNoLimits) {
  be::DeviceInfoMTL info(nullptr);
  EXPECT_TRUE(info.init());
  EXPECT_EQ(info.getFeatureSet(), -1);
  EXPECT_STREQ(info.getVersion(), "");
  EXPECT_EQ(info.getMaxVertexAttributes(), 0);
  EXPECT_EQ(info.getMaxTextureSize(), 0);
  EXPECT_EQ(info.getMaxTextureUnits(), 0);
  EXPECT_EQ(info.getMaxSamplesAllowed(), 0);
  EXPECT_FALSE(info.supportsFeature(be::DeviceInfoMTL::S3TC));
  EXPECT_TRUE(info.supportsFeature(be::DeviceInfoMTL::BGRA8888));
}

// The configuration's packed depth-stencil flag as a device with or without
// the packed format would set it.
void gatherPackedDepthStencil(be::DeviceMTL* device, bool packed) {
  // Built on a null GPU, this info reports no packed format, which lets one machine play both
  // kinds of device.
  const be::DeviceInfoMTL withoutGpu(nullptr);
  // The cast gives both branches the base type, so the reference binds to the chosen object itself
  // and makes no copy.
  const be::DeviceInfo& info =
      packed ? *device->getDeviceInfo() : static_cast<const be::DeviceInfo&>(withoutGpu);
  // The flag is kept in the Configuration singleton and holds until the next gather. TearDown
  // destroys the singleton, so no test inherits another's flag.
  engine::Configuration::getInstance()->gatherGPUInfo(info);
  ASSERT_EQ(engine::Configuration::getInstance()->supportsOESPackedDepthStencil(), packed);
}

TEST_F(MetalDeviceTest, PixelFormatsMapToMetalFormats) {
  using P = be::PixelFormat;
  using M = mtl::PixelFormat;
  // The D24S8 row depends on this flag, so it is set before the table is checked.
  gatherPackedDepthStencil(device, true);
  // The mapping is not one to one: AUTO and BGRA8888 share BGRA8Unorm, and RGB888 shares the
  // four-channel RGBA8Unorm with RGBA8888. Formats without a counterpart give Invalid.
  const std::pair<P, M> table[] = {
      {P::NONE, M::Invalid},
      {P::AUTO, M::BGRA8Unorm},
      {P::BGRA8888, M::BGRA8Unorm},
      {P::RGBA8888, M::RGBA8Unorm},
      {P::RGB888, M::RGBA8Unorm},
      {P::RGB565, M::Invalid},
      {P::A8, M::A8Unorm},
      {P::I8, M::Invalid},
      {P::AI88, M::Invalid},
      {P::RGBA4444, M::Invalid},
      {P::RGB5A1, M::Invalid},
      {P::PVRTC4, M::Invalid},
      {P::PVRTC4A, M::Invalid},
      {P::PVRTC2, M::Invalid},
      {P::PVRTC2A, M::Invalid},
      {P::ETC, M::Invalid},
      {P::S3TC_DXT1, M::BC1_RGBA},
      {P::S3TC_DXT3, M::BC2_RGBA},
      {P::S3TC_DXT5, M::BC3_RGBA},
      {P::ATC_RGB, M::Invalid},
      {P::ATC_EXPLICIT_ALPHA, M::Invalid},
      {P::ATC_INTERPOLATED_ALPHA, M::Invalid},
      {P::MTL_RGB565, M::Invalid},
      {P::MTL_BGR5A1, M::Invalid},
      {P::MTL_ABGR4, M::Invalid},
      {P::D24S8, M::Depth24Unorm_Stencil8},
  };
  for (const auto& [format, metal] : table) {
    EXPECT_EQ(be::Utils::toMetalPixelFormat(format), metal) << "format " << static_cast<int>(format);
  }
}

// The format is worked out from the flag at each call, not fixed at the first one. The cases go
// packed, unpacked, packed, so a value remembered from an earlier case would fail in one direction
// or the other.
TEST_F(MetalDeviceTest, DepthStencilFormatFollowsTheConfigurationsPackedFlag) {
  // Before a view is attached the configuration knows nothing of the device.
  EXPECT_FALSE(engine::Configuration::getInstance()->supportsOESPackedDepthStencil());
  EXPECT_EQ(be::Utils::getDefaultDepthStencilFormat(), mtl::PixelFormat::Depth32Float_Stencil8);
  const struct {
    bool packed;
    mtl::PixelFormat format;
  } cases[] = {{true, mtl::PixelFormat::Depth24Unorm_Stencil8},
               {false, mtl::PixelFormat::Depth32Float_Stencil8},
               {true, mtl::PixelFormat::Depth24Unorm_Stencil8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "packed " << c.packed);
    gatherPackedDepthStencil(device, c.packed);
    EXPECT_EQ(be::Utils::getDefaultDepthStencilFormat(), c.format);
    EXPECT_EQ(be::Utils::toMetalPixelFormat(be::PixelFormat::D24S8), c.format);
    // The default depth-stencil texture is made in the same format.
    be::Utils::releaseDefaultDepthStencilTexture();
    // The texture was released just before, so this call has to make a new one under the current
    // flag and cannot hand back the previous case's.
    ASSERT_NE(be::Utils::defaultDepthStencilTexture(), nullptr);
    EXPECT_EQ(be::Utils::defaultDepthStencilTexture()->pixelFormat(), c.format);
  }
}

TEST_F(MetalDeviceTest, DefaultDepthStencilTextureFollowsTheWindowSize) {
  gatherPackedDepthStencil(device, true);
  // The function returns a reference to one stored pointer, which the address comparison below
  // confirms. The size is the fixture's 8 x 6.
  const auto& texture = be::Utils::defaultDepthStencilTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), static_cast<size_t>(kWidth));
  EXPECT_EQ(texture->height(), static_cast<size_t>(kHeight));
  EXPECT_EQ(texture->pixelFormat(), mtl::PixelFormat::Depth24Unorm_Stencil8);
  EXPECT_EQ(&be::Utils::defaultDepthStencilTexture(), &texture);

  // Resizing may put another texture in place, so the checks ask for it again.
  be::Utils::resizeDefaultDepthStencilTexture(800, 600);
  EXPECT_EQ(be::Utils::defaultDepthStencilTexture()->width(), 800u);
  EXPECT_EQ(be::Utils::defaultDepthStencilTexture()->height(), 600u);
  // The same call resizes the layer's drawables, so colour and depth attachments keep matching
  // sizes. SetUp left the layer at 8 x 6, so 800 x 600 can only come from here.
  EXPECT_EQ(layer->drawableSize().width, 800);
  EXPECT_EQ(layer->drawableSize().height, 600);
}

TEST_F(MetalDeviceTest, DrawableIsKeptForTheFrameOnly) {
  const auto drawable = be::DeviceMTL::currentDrawable();
  ASSERT_NE(drawable, nullptr);
  EXPECT_EQ(be::DeviceMTL::currentDrawable(), drawable);
  be::DeviceMTL::clearCurrentDrawable();
  // Once the drawable is cleared, the next request takes a different one from the layer. Within a
  // frame, repeated requests have to give the same one, or its passes would draw into different
  // targets.
  EXPECT_NE(be::DeviceMTL::currentDrawable(), drawable);
}

TEST_F(MetalDeviceTest, FrameBufferOnlyGoesToTheLayer) {
  // Both values are set in turn, so whatever the layer started with, at least one call has to
  // change it.
  device->setFrameBufferOnly(false);
  EXPECT_FALSE(layer->framebufferOnly());
  device->setFrameBufferOnly(true);
  EXPECT_TRUE(layer->framebufferOnly());
}

// The created states belong to the autorelease pool, which holds their single reference. They must
// not go through keep(), as TearDown would then release them once from the owned list and again
// with the pool.
TEST_F(MetalDeviceTest, DepthStencilStatesAreAutoreleasedAndBakeOnlyWhatIsEnabled) {
  be::DepthStencilDescriptor nothing;
  // With neither test nor write enabled the wrapper object still exists, but it holds no Metal
  // state.
  auto* none = static_cast<be::DepthStencilStateMTL*>(device->createDepthStencilState(nothing));
  EXPECT_TRUE(engine::PoolManager::getInstance()->isObjectInPools(none));
  EXPECT_EQ(none->getReferenceCount(), 1u);
  EXPECT_EQ(none->getMTLDepthStencilState(), nullptr);

  be::DepthStencilDescriptor writeOnly;
  writeOnly.depthWriteEnabled = true;
  // GREATER is set although the depth test stays off. Metal has no separate switch for the test,
  // so "off" has to be baked as Always, and GREATER must not show up in the result.
  writeOnly.depthCompareFunction = be::CompareFunction::GREATER;
  auto* write = static_cast<be::DepthStencilStateMTL*>(device->createDepthStencilState(writeOnly));
  ASSERT_NE(write->getMTLDepthStencilState(), nullptr);
  const mtl::DepthStencilDescriptor& baked = write->getMTLDepthStencilState()->descriptor();
  EXPECT_EQ(baked.depthCompareFunction, mtl::CompareFunction::Always);
  EXPECT_TRUE(baked.depthWriteEnabled);
  EXPECT_FALSE(baked.frontFaceStencil.has_value());
}

TEST_F(MetalDeviceTest, CompareFunctionsAndStencilOperationsMapToMetal) {
  using C = mtl::CompareFunction;
  // The index is the backend enum's numeric value. Value 8 gives Never, the same as 0.
  const C compares[9] = {C::Never, C::Less,     C::LessEqual, C::Greater, C::GreaterEqual,
                         C::Equal, C::NotEqual, C::Always,    C::Never};
  using S = mtl::StencilOperation;
  // Value 6 gives Keep, the same as 0.
  const S operations[7] = {S::Keep,          S::Zero,          S::Replace, S::Invert,
                           S::IncrementWrap, S::DecrementWrap, S::Keep};
  for (int i = 0; i < 9; ++i) {
    be::DepthStencilDescriptor descriptor;
    // Both tests have to be on, since a disabled one leaves its settings out of the baked state.
    descriptor.depthTestEnabled = true;
    descriptor.stencilTestEnabled = true;
    descriptor.depthCompareFunction = static_cast<be::CompareFunction>(i);
    // The three operations are neighbouring values, so fields swapped on the way to Metal are
    // noticed. For i = 4 they are 4, 5 and 6: IncrementWrap, DecrementWrap and Keep.
    descriptor.frontFaceStencil = {static_cast<be::StencilOperation>(i % 7),
                                   static_cast<be::StencilOperation>((i + 1) % 7),
                                   static_cast<be::StencilOperation>((i + 2) % 7),
                                   static_cast<be::CompareFunction>(i),
                                   0x0F,
                                   0xF0};
    // The back face keeps one function while the front face's changes, so a mix-up of the two
    // faces shows for every i except 5, where both are Equal.
    descriptor.backFaceStencil.stencilCompareFunction = be::CompareFunction::EQUAL;
    auto* state = static_cast<be::DepthStencilStateMTL*>(device->createDepthStencilState(descriptor));
    const auto& baked = state->getMTLDepthStencilState()->descriptor();
    SCOPED_TRACE("value " + std::to_string(i));
    EXPECT_EQ(baked.depthCompareFunction, compares[i]);
    // Both optionals are checked before they are dereferenced below; a missing face ends the test
    // here.
    ASSERT_TRUE(baked.frontFaceStencil && baked.backFaceStencil);
    EXPECT_EQ(baked.frontFaceStencil->stencilCompareFunction, compares[i]);
    EXPECT_EQ(baked.frontFaceStencil->stencilFailureOperation, operations[i % 7]);
    EXPECT_EQ(baked.frontFaceStencil->depthFailureOperation, operations[(i + 1) % 7]);
    EXPECT_EQ(baked.frontFaceStencil->depthStencilPassOperation, operations[(i + 2) % 7]);
    EXPECT_EQ(baked.frontFaceStencil->readMask, 0x0Fu);
    EXPECT_EQ(baked.frontFaceStencil->writeMask, 0xF0u);
    EXPECT_EQ(baked.backFaceStencil->stencilCompareFunction, C::Equal);
  }
}

}  // namespace
}  // namespace metaltest
