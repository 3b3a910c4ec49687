/*
 * Checks how the Director turns the size of its view into a projection, a viewport and conversions
 * between window points and scene points. The fixture installs a view that logs viewport requests.
 * Giving that view a design resolution passes the size to the director, which loads the matrices,
 * applies the viewport and announces the change. Tests then read the stacks, send points through
 * them or compare the trace. A size has to come first, usually from openWindow, because
 * setProjection does nothing for a 0 x 0 window.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "MathExpect.h"
#include "engine/math/Vec4.h"

namespace enginetest {
namespace {

using engine::Director;
using engine::Mat4;
using engine::MATRIX_STACK_TYPE;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;
using engine::Vec4;
using engine::testing::expectNear;
using engine::testing::expectSameBits;
using Projection = Director::Projection;

// Window points go through a single-precision inverse whose depth sits near
// 1, so they come back within a hundredth of a point, well under a pixel.
constexpr float kPointTolerance = 1e-2f;

// A view that writes every viewport request, in points, into the trace.
class ViewportView : public engine::GLView {
 public:
  // The trace is borrowed and must outlive the view, which the director may hold until teardown.
  explicit ViewportView(Trace* trace) : _trace(trace) {}
  void setViewPortInPoints(float x, float y, float width, float height) override {
    // Coordinates are cut to whole numbers, so the trace can't show a fraction of a point. The
    // base class isn't called: the request is recorded and goes no further.
    _trace->push_back("viewport " + std::to_string(static_cast<int>(x)) + " " +
                      std::to_string(static_cast<int>(y)) + " " + std::to_string(static_cast<int>(width)) +
                      " " + std::to_string(static_cast<int>(height)));
  }

 private:
  Trace* _trace;
};

// Replaces the view set up by the base fixture with the logging one and leaves the window at 0 x
// 0, so each test decides for itself when the director learns a size.
class DirectorProjectionTest : public DirectorTest {
 protected:
  void SetUp() override {
    // Has to run first, as the lines below use the director and the trace.
    DirectorTest::SetUp();
    view = new ViewportView(&trace);
    director->setOpenGLView(view);
    // Leaves the director as the holder of the view; the pointer stays usable for as long as the
    // view is installed.
    view->release();
    trace.clear();
  }

  // A 1280 x 800 frame showing a design area of the same size.
  void openWindow(float width = 1280.0f, float height = 800.0f) {
    // The frame size alone doesn't reach the director. The design resolution does, so it is set
    // last, when both sizes are known.
    view->setFrameSize(width, height);
    view->setDesignResolutionSize(width, height, ResolutionPolicy::SHOW_ALL);
  }

  static Mat4 translation(float x, float y, float z) {
    Mat4 matrix;
    Mat4::createTranslation(x, y, z, &matrix);
    return matrix;
  }

  // A scene point in normalised device coordinates, after the divide by w.
  Vec4 toDevice(float x, float y, float z) const {
    // The modelview stands on the right and so acts on the point first.
    const Mat4 transform = director->getMatrix(MATRIX_STACK_TYPE::PROJECTION) *
                           director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW);
    Vec4 clip;
    transform.transformVector(Vec4(x, y, z, 1.0f), &clip);
    // In the 3D projection w is the distance from the eye, 692.82 - z for the default window, so
    // this divide makes far things small. In the 2D projection w stays 1 and the divide changes
    // nothing.
    return Vec4(clip.x / clip.w, clip.y / clip.w, clip.z / clip.w, 1.0f);
  }
};

TEST_F(DirectorProjectionTest, ThreeDimensionalProjectionOfA1280By800WindowMatchesTheHandComputedMatrix) {
  openWindow();
  ASSERT_EQ(director->getProjection(), Projection::_3D);
  EXPECT_EQ(director->getWinSize(), Size(1280.0f, 800.0f));
  // The eye stands where a 60 degree view just covers the window height: 400 / tan(30 degrees) =
  // 692.82.
  EXPECT_NEAR(director->getZEye(), 692.82035f, 1e-3f);

  // perspective(60 degrees, 1.6, near 10, far 692.82 + 400) x lookAt from
  // (640, 400, 692.82) at (640, 400, 0): the look-at is a plain translation by
  // (-640, -400, -692.82), so its column lands in elements 12 to 15.
  //   f = 1 / tan(30 degrees) = 1.7320508, far = 1092.8203
  //   m0 = f / 1.6, m5 = f, m10 = -far / (far - 10), m11 = -1
  //   m12 = -640 m0, m13 = -400 m5, m14 = -692.82 m10 - 10 far / (far - 10), m15 = 692.82
  Mat4 expected = Mat4::ZERO;
  expected.m[0] = 1.0825318f;
  expected.m[5] = 1.7320508f;
  expected.m[10] = -1.0092351f;
  expected.m[11] = -1.0f;
  expected.m[12] = -692.82032f;
  expected.m[13] = -692.82032f;
  expected.m[14] = 689.12629f;
  expected.m[15] = 692.82035f;
  expectNear(director->getMatrix(MATRIX_STACK_TYPE::PROJECTION), expected, 1e-4f);
  // The look-at is already part of the projection matrix, so the modelview is left free for the
  // nodes.
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW), Mat4::IDENTITY);

  struct Case {
    float x, y, z;
    Vec4 device;
  };
  // At z = 0 the clip w is 692.82, so the corner (0, 0) lands on -692.82 / 692.82 = -1 and the
  // depth is 689.126 / 692.82 = 0.99467. Depth runs from 0 at the near plane, where w is 10, to 1
  // at the far plane, where z and w are both 1092.82.
  const Case cases[] = {
      {640.0f, 400.0f, 0.0f, Vec4(0.0f, 0.0f, 0.99466809f, 1.0f)},  // the window centre
      {0.0f, 0.0f, 0.0f, Vec4(-1.0f, -1.0f, 0.99466809f, 1.0f)},    // bottom-left corner
      {1280.0f, 800.0f, 0.0f, Vec4(1.0f, 1.0f, 0.99466809f, 1.0f)},
      {640.0f, 400.0f, 692.82035f - 10.0f, Vec4(0.0f, 0.0f, 0.0f, 1.0f)},  // the near plane
      {640.0f, 400.0f, -400.0f, Vec4(0.0f, 0.0f, 1.0f, 1.0f)},             // the far plane
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z));
    const Vec4 device = toDevice(c.x, c.y, c.z);
    EXPECT_NEAR(device.x, c.device.x, 1e-5f);
    EXPECT_NEAR(device.y, c.device.y, 1e-5f);
    // At the near plane the depth is the difference of two values near 689, which loses more
    // digits than x and y do.
    EXPECT_NEAR(device.z, c.device.z, 1e-4f);
  }
}

TEST_F(DirectorProjectionTest, TwoDimensionalProjectionIsTheWindowOrthographicWithDepthsFromMinus1024To1024) {
  openWindow();
  director->setProjection(Projection::_2D);
  EXPECT_EQ(director->getProjection(), Projection::_2D);

  // x runs from 0 * 2 / 1280 - 1 = -1 to 1280 * 2 / 1280 - 1 = 1, and y likewise over 800. Depth
  // is 0.5 - z / 2048, so z = 1024 gives 0 and z = -1024 gives 1: a larger z is nearer to the
  // viewer.
  Mat4 expected = Mat4::IDENTITY;
  expected.m[0] = 2.0f / 1280.0f;
  expected.m[5] = 2.0f / 800.0f;
  expected.m[10] = -1.0f / 2048.0f;
  expected.m[12] = -1.0f;
  expected.m[13] = -1.0f;
  expected.m[14] = 0.5f;
  expectNear(director->getMatrix(MATRIX_STACK_TYPE::PROJECTION), expected, 1e-6f);
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW), Mat4::IDENTITY);
  EXPECT_NEAR(toDevice(0.0f, 0.0f, 1024.0f).z, 0.0f, 1e-6f);
  EXPECT_NEAR(toDevice(0.0f, 0.0f, -1024.0f).z, 1.0f, 1e-6f);
}

// Runs each conversion test under both projections, because points on the z = 0 plane must convert
// alike in either.
class DirectorConversionTest : public DirectorProjectionTest,
                               public ::testing::WithParamInterface<Projection> {};

TEST_P(DirectorConversionTest, WindowPointsMapToSceneBottomLeftAndBack) {
  openWindow();
  director->setProjection(GetParam());
  struct Case {
    Vec2 ui;
    Vec2 gl;
  };
  // Window points count y from the top, scene points from the bottom, so y becomes 800 - y: 200
  // turns into 600, and the centre maps to itself.
  const Case cases[] = {
      {Vec2(0.0f, 0.0f), Vec2(0.0f, 800.0f)},  // top-left corner of the window
      {Vec2(1280.0f, 800.0f), Vec2(1280.0f, 0.0f)}, {Vec2(640.0f, 400.0f), Vec2(640.0f, 400.0f)},
      {Vec2(320.0f, 200.0f), Vec2(320.0f, 600.0f)}, {Vec2(1000.0f, 750.0f), Vec2(1000.0f, 50.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ui.x) + ", " + std::to_string(c.ui.y));
    expectNear(director->convertToGL(c.ui), c.gl, kPointTolerance);
    expectNear(director->convertToUI(c.gl), c.ui, kPointTolerance);
    expectNear(director->convertToUI(director->convertToGL(c.ui)), c.ui, kPointTolerance);
  }
}

TEST_P(DirectorConversionTest, ConversionsFollowTheModelviewOnTheStack) {
  openWindow();
  director->setProjection(GetParam());
  // Saves the identity left by setProjection, so that the pop further down can bring it back.
  director->pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, translation(100.0f, 50.0f, 0.0f));
  // The node's origin sits at scene point (100, 50), 750 points down the window.
  expectNear(director->convertToUI(Vec2(0.0f, 0.0f)), Vec2(100.0f, 750.0f), kPointTolerance);
  expectNear(director->convertToGL(Vec2(100.0f, 750.0f)), Vec2(0.0f, 0.0f), kPointTolerance);
  director->popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  // With the identity on top again, the same window point gives the plain scene point, 800 - 750 =
  // 50.
  expectNear(director->convertToGL(Vec2(100.0f, 750.0f)), Vec2(100.0f, 50.0f), kPointTolerance);
}

INSTANTIATE_TEST_SUITE_P(BothProjections, DirectorConversionTest,
                         ::testing::Values(Projection::_2D, Projection::_3D),
                         [](const ::testing::TestParamInfo<Projection>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs each one to be unique. A third projection would also
                           // be called ThreeD here, so it would need a name of its own.
                           return info.param == Projection::_2D ? std::string("TwoD") : std::string("ThreeD");
                         });

TEST_F(DirectorProjectionTest, ConversionsUseTheDesignSizeOfTheViewNotTheWindowSize) {
  // A frame without a design resolution gives the view a 1280 x 800 design
  // size but tells the director nothing: its window stays 0 x 0 and both
  // stacks hold the identity, so scene points are device coordinates.
  view->setFrameSize(1280.0f, 800.0f);
  ASSERT_EQ(director->getWinSize(), Size(0.0f, 0.0f));
  expectNear(director->convertToGL(Vec2(1280.0f, 0.0f)), Vec2(1.0f, 1.0f));
  expectNear(director->convertToGL(Vec2(640.0f, 400.0f)), Vec2(0.0f, 0.0f));
  // x is 320 / 1280 * 2 - 1 = -0.5 and y is 1 - 600 / 800 * 2 = -0.5. The way back below gives
  // (0.5 + 1) / 2 * 1280 = 960 and (1 - 0.5) / 2 * 800 = 200.
  expectNear(director->convertToGL(Vec2(320.0f, 600.0f)), Vec2(-0.5f, -0.5f));
  expectNear(director->convertToUI(Vec2(0.5f, 0.5f)), Vec2(960.0f, 200.0f));
}

TEST_F(DirectorProjectionTest, WithoutAViewConversionsHandThePointBack) {
  // SetUp gave up its own reference, so view must not be used past this line.
  director->setOpenGLView(nullptr);
  EXPECT_EQ(director->convertToGL(Vec2(3.0f, 4.0f)), Vec2(3.0f, 4.0f));
  EXPECT_EQ(director->convertToUI(Vec2(3.0f, 4.0f)), Vec2(3.0f, 4.0f));
}

TEST_F(DirectorProjectionTest, EveryProjectionAppliesTheWindowViewportAndAnnouncesItself) {
  openWindow();
  // Opening the window leaves just this pair, and each later setProjection leaves the same pair
  // again, with the viewport ahead of the event. CUSTOM is no exception, so its listeners can load
  // their own matrices when the event arrives.
  const Trace expected = {"viewport 0 0 1280 800", "director_projection_changed"};
  EXPECT_EQ(trace, expected);
  for (Projection projection : {Projection::_2D, Projection::_3D, Projection::CUSTOM}) {
    trace.clear();
    director->setProjection(projection);
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(director->getProjection(), projection);
  }
}

TEST_F(DirectorProjectionTest, CustomProjectionLeavesBothStacksAsTheyWere) {
  openWindow();
  const Mat4 projection = translation(1.0f, 2.0f, 3.0f);
  const Mat4 modelview = translation(4.0f, 5.0f, 6.0f);
  director->loadMatrix(MATRIX_STACK_TYPE::PROJECTION, projection);
  director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, modelview);
  // The caller's matrices are in place before the switch and must come through it bit for bit,
  // since this mode computes none.
  director->setProjection(Projection::CUSTOM);
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::PROJECTION), projection);
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW), modelview);
}

TEST_F(DirectorProjectionTest, ZeroWindowSizeMakesSetProjectionDoNothingAtAll) {
  // The view has no frame or design resolution, so the window is 0 x 0.
  ASSERT_EQ(director->getWinSize(), Size(0.0f, 0.0f));
  // Something other than the identity, so that a modelview reset by mistake would be noticed.
  director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, translation(4.0f, 5.0f, 6.0f));
  // The 3D mode is left out because it is already the current one, and a change to it couldn't be
  // seen.
  for (Projection projection : {Projection::_2D, Projection::CUSTOM}) {
    director->setProjection(projection);
    EXPECT_EQ(director->getProjection(), Projection::_3D);
    expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::PROJECTION), Mat4::IDENTITY);
    expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW), translation(4.0f, 5.0f, 6.0f));
  }
  EXPECT_EQ(director->getZEye(), 0.0f);
  EXPECT_TRUE(trace.empty());
}

// The pushes save both matrices, so the 2D projection overwrites the copies alone. Popping brings
// back the 3D matrix without projecting again.
TEST_F(DirectorProjectionTest, ProjectionReplacesOnlyTheTopsOfTheStacks) {
  openWindow();
  const Mat4 threeD = director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  director->pushMatrix(MATRIX_STACK_TYPE::PROJECTION);
  director->pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, translation(7.0f, 8.0f, 9.0f));
  director->setProjection(Projection::_2D);
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW), Mat4::IDENTITY);
  director->popMatrix(MATRIX_STACK_TYPE::PROJECTION);
  director->popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::PROJECTION), threeD);
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW), Mat4::IDENTITY);
}

TEST_F(DirectorProjectionTest, DesignResolutionChangeResizesTheWindowAndProjectsAgain) {
  openWindow();
  director->setProjection(Projection::_2D);
  trace.clear();
  // The frame is still 1280 x 800. The window size follows the design area, and the viewport is
  // requested in those same points.
  view->setDesignResolutionSize(640.0f, 400.0f, ResolutionPolicy::SHOW_ALL);
  EXPECT_EQ(director->getWinSize(), Size(640.0f, 400.0f));
  EXPECT_TRUE(director->isStatusLabelUpdated());
  const Trace expected = {"viewport 0 0 640 400", "director_projection_changed"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(director->getProjection(), Projection::_2D);
  // The mode is kept but its matrix is computed anew for the new width: 2 / 640 instead of 2 /
  // 1280.
  EXPECT_NEAR(director->getMatrix(MATRIX_STACK_TYPE::PROJECTION).m[0], 2.0f / 640.0f, 1e-7f);
}

TEST_F(DirectorProjectionTest, SetViewportAppliesTheWholeWindowOnlyWithAView) {
  openWindow();
  trace.clear();
  director->setViewport();
  EXPECT_EQ(trace, Trace{"viewport 0 0 1280 800"});

  director->setOpenGLView(nullptr);
  trace.clear();
  director->setViewport();
  EXPECT_TRUE(trace.empty());
}

TEST_F(DirectorProjectionTest, InstallingASizedViewTakesItsDesignSizeAndProjects) {
  auto* sized = new ViewportView(&trace);
  sized->setFrameSize(1024.0f, 768.0f);  // the design size follows the frame until one is set
  engine::Renderer* renderer = director->getRenderer();
  // Both depth settings are put to the opposite of what the installation should leave, so the
  // checks below can't pass on old values.
  renderer->setDepthTest(true);
  renderer->setDepthCompareFunction(engine::backend::CompareFunction::ALWAYS);
  trace.clear();

  director->setOpenGLView(sized);
  sized->release();
  EXPECT_EQ(director->getOpenGLView(), sized);
  EXPECT_EQ(director->getWinSize(), Size(1024.0f, 768.0f));
  // 1.1547005 is 2 * tan(30 degrees), so this is half the height over the tangent, about 665.1.
  EXPECT_NEAR(director->getZEye(), 768.0f / 1.1547005f, 1e-3f);
  EXPECT_FALSE(renderer->getDepthTest());
  EXPECT_EQ(renderer->getDepthCompareFunction(), engine::backend::CompareFunction::LESS_EQUAL);
  // This element is 1 / tan(30 degrees), which doesn't depend on the size of the window.
  EXPECT_NEAR(director->getMatrix(MATRIX_STACK_TYPE::PROJECTION).m[5], 1.7320508f, 1e-5f);
  EXPECT_TRUE(director->isStatusLabelUpdated());
  // These two lines are looked up one by one, which leaves open what else the installation logs
  // and in which order.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "viewport 0 0 1024 768"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "renderer.init"), trace.end());

  // Installing the same view again does nothing.
  trace.clear();
  director->setOpenGLView(sized);
  EXPECT_TRUE(trace.empty());
}

TEST_F(DirectorProjectionTest, GLDefaultValuesTurnTheDepthTestOffAndProjectAgain) {
  openWindow();
  engine::Renderer* renderer = director->getRenderer();
  renderer->setDepthTest(true);
  // Projecting again also puts the identity on the modelview, so a matrix loaded here is lost.
  director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, translation(1.0f, 1.0f, 1.0f));
  trace.clear();
  director->setGLDefaultValues();
  EXPECT_FALSE(renderer->getDepthTest());
  EXPECT_EQ(renderer->getDepthCompareFunction(), engine::backend::CompareFunction::LESS_EQUAL);
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW), Mat4::IDENTITY);
  EXPECT_EQ(trace, (Trace{"viewport 0 0 1280 800", "director_projection_changed"}));
}

TEST_F(DirectorProjectionTest, WinSizeInPixelsFollowsTheContentScaleFactor) {
  openWindow();
  EXPECT_EQ(director->getContentScaleFactor(), 1.0f);
  EXPECT_EQ(director->getWinSizeInPixels(), director->getWinSize());
  director->setContentScaleFactor(2.0f);
  EXPECT_EQ(director->getContentScaleFactor(), 2.0f);
  // Pixels are points times the factor, 1280 * 2 by 800 * 2. The size in points stays as it was.
  EXPECT_EQ(director->getWinSizeInPixels(), Size(2560.0f, 1600.0f));
  EXPECT_EQ(director->getWinSize(), Size(1280.0f, 800.0f));
  EXPECT_TRUE(director->isStatusLabelUpdated());
}

TEST_F(DirectorProjectionTest, VisibleAreaComesFromTheViewAndIsZeroWithoutOne) {
  view->setFrameSize(1280.0f, 800.0f);
  // NO_BORDER takes the larger of the scales 1280 / 1600 = 0.8 and 800 / 800 = 1. At scale 1 only
  // 1280 of the 1600 points fit across, and the rest is cut evenly from both sides: (1600 - 1280)
  // / 2 = 160.
  view->setDesignResolutionSize(1600.0f, 800.0f, ResolutionPolicy::NO_BORDER);
  EXPECT_EQ(director->getVisibleSize(), Size(1280.0f, 800.0f));
  EXPECT_EQ(director->getVisibleOrigin(), Vec2(160.0f, 0.0f));
  EXPECT_TRUE(director->getSafeAreaRect().equals(engine::Rect(160.0f, 0.0f, 1280.0f, 800.0f)));

  // SHOW_ALL takes the smaller scale, 0.8, so the whole design area fits and the origin is 0.
  view->setDesignResolutionSize(1600.0f, 800.0f, ResolutionPolicy::SHOW_ALL);
  EXPECT_EQ(director->getVisibleSize(), Size(1600.0f, 800.0f));
  EXPECT_EQ(director->getVisibleOrigin(), Vec2(0.0f, 0.0f));

  director->setOpenGLView(nullptr);
  EXPECT_EQ(director->getVisibleSize(), Size(0.0f, 0.0f));
  EXPECT_EQ(director->getVisibleOrigin(), Vec2(0.0f, 0.0f));
  EXPECT_TRUE(director->getSafeAreaRect().equals(engine::Rect()));
}

// The mode is still 2D after a reset, but its matrix is gone from the stack. The reset itself
// doesn't project again, so the matrix comes back only with a later projection.
TEST_F(DirectorProjectionTest, ResetKeepsTheWindowAndProjectionButClearsTheStacks) {
  openWindow();
  director->setProjection(Projection::_2D);
  director->pushMatrix(MATRIX_STACK_TYPE::TEXTURE);
  director->loadMatrix(MATRIX_STACK_TYPE::TEXTURE, translation(1.0f, 0.0f, 0.0f));
  director->reset();
  EXPECT_EQ(director->getOpenGLView(), view);
  EXPECT_EQ(director->getWinSize(), Size(1280.0f, 800.0f));
  EXPECT_EQ(director->getProjection(), Projection::_2D);
  for (MATRIX_STACK_TYPE type :
       {MATRIX_STACK_TYPE::MODELVIEW, MATRIX_STACK_TYPE::PROJECTION, MATRIX_STACK_TYPE::TEXTURE}) {
    expectSameBits(director->getMatrix(type), Mat4::IDENTITY);
  }
}

}  // namespace
}  // namespace enginetest
