/*
 * Checks when built-in shader programs are compiled, how long the cache keeps them and how shader
 * modules are shared. A recording device counts the programs and modules it is asked to make, so a
 * cache hit shows as an unchanged counter and an unchanged pointer. Each test starts its own
 * scoped device before asking for programs, except the one that deliberately asks first without
 * any device. Reference counts decide what the clean-up calls may drop, so the order of holding,
 * releasing and removing matters in the later tests.
 */
#include <gtest/gtest.h>

#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ShaderCache.h"
#include "engine/renderer/shaders/VertexShaders2D.h"
#include "support/RecordingDevice.h"

namespace be = engine::backend;
using be::ProgramType::CUSTOM_PROGRAM;

// Programs are made lazily, so the counter is 1 after the first request and stays there when the
// same type is asked for again.
TEST(ProgramCacheTest, EachOfTheThirtyOneIsCompiledOnceAtItsFirstRequest) {
  halcytest::ScopedRecordingDevice device;
  be::Program* sprite = be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getProgramType(), be::ProgramType::POSITION_TEXTURE_COLOR);
  // A start-up pays only for what it draws with.
  EXPECT_EQ(device->programsMade, 1);
  EXPECT_EQ(be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR), sprite);
  EXPECT_EQ(device->programsMade, 1);
  // Walks the type numbers from 0 up to CUSTOM_PROGRAM, which has to stay the first number after
  // the built-in ones. The sprite program is met again on the way and not recompiled, so the total
  // is 31 and not 32. Adding a built-in type changes both expected counts.
  for (uint64_t type = 0; type < CUSTOM_PROGRAM; ++type) {
    be::Program* program = be::Program::getBuiltinProgram(type);
    ASSERT_NE(program, nullptr) << type;
    EXPECT_EQ(program->getProgramType(), type);
  }
  EXPECT_EQ(device->programsMade, 31);
  for (uint64_t type = 0; type < CUSTOM_PROGRAM; ++type) be::Program::getBuiltinProgram(type);
  EXPECT_EQ(device->programsMade, 31);
  // CUSTOM_PROGRAM marks programs built from a caller's own source, so the cache has nothing to
  // return for it.
  EXPECT_EQ(be::Program::getBuiltinProgram(CUSTOM_PROGRAM), nullptr);
  // The ten programs on the textured-colour vertex stage share one module.
  EXPECT_EQ(be::Program::getBuiltinProgram(8)->getVertexShader(), sprite->getVertexShader());
}

// A run without a window asks for programs before any device exists (a
// headless stage making sprites): the cache it leaves must still compile them
// for the device a window brings later, or that window draws no sprite.
TEST(ProgramCacheTest, AProgramAskedForBeforeAnyDeviceIsCompiledOnceOneExists) {
  // Removes a device that an earlier test may have left, so that the cache is really asked without
  // one.
  be::Device::destroyInstance();
  ASSERT_NE(be::ProgramCache::getInstance(), nullptr);
  // The null result must not be remembered as a final answer, because the same type is requested
  // again once the device exists.
  EXPECT_EQ(be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR), nullptr);
  halcytest::ScopedRecordingDevice device;
  be::Program* sprite = be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getProgramType(), be::ProgramType::POSITION_TEXTURE_COLOR);
  EXPECT_EQ(device->programsMade, 1);
}

// Looks names up through the engine's enums and through plain strings. An attribute the program
// doesn't have gives -1, as with the texture coordinate of the plain colour program, so callers
// have to test for a negative location.
TEST(ProgramCacheTest, BuiltinProgramsExposeTheEngineNames) {
  halcytest::ScopedRecordingDevice device;
  be::Program* sprite = be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR);
  EXPECT_EQ(sprite->getUniformLocation(be::Uniform::MVP_MATRIX).shaderStage, be::ShaderStage::VERTEX);
  EXPECT_EQ(sprite->getUniformLocation(be::Uniform::TEXTURE).shaderStage, be::ShaderStage::FRAGMENT);
  EXPECT_GE(sprite->getAttributeLocation(be::Attribute::POSITION), 0);
  EXPECT_GE(sprite->getAttributeLocation(be::Attribute::COLOR), 0);
  EXPECT_GE(sprite->getAttributeLocation(be::Attribute::TEXCOORD), 0);

  be::Program* uniformColor = be::Program::getBuiltinProgram(be::ProgramType::POSITION_UNIFORM_COLOR);
  EXPECT_GE(uniformColor->getUniformLocation("u_color").vertexLocation, 0);
  EXPECT_EQ(uniformColor->getAttributeLocation(be::Attribute::TEXCOORD), -1);

  be::Program* textEffect = be::Program::getBuiltinProgram(be::ProgramType::TEXT_EFFECT);
  for (const auto uniform : {be::Uniform::TEXT_COLOR, be::Uniform::EFFECT_COLOR, be::Uniform::EFFECT_TYPE}) {
    EXPECT_GE(textEffect->getUniformLocation(uniform).fragmentLocation, 0);
  }
}

TEST(ProgramCacheTest, LightPrefixComesBeforeNormalMapPrefix) {
  halcytest::ScopedRecordingDevice device;
  // Set before any program is requested, because the limits end up as text in front of the shader
  // source when a program is made.
  be::ProgramCache::setLightLimits({1, 0, 0});
  auto* cache = be::ProgramCache::getInstance();
  const std::string lights = cache->getShaderMacrosForLight();
  EXPECT_EQ(lights,
            "\n#define MAX_DIRECTIONAL_LIGHT_NUM 1 \n\n#define MAX_POINT_LIGHT_NUM 0 \n\n#define "
            "MAX_SPOT_LIGHT_NUM 0 \n");
  const std::string normalMapped =
      be::Program::getBuiltinProgram(be::ProgramType::NORMAL_MAP_TEXTURE_3D)->getFragmentShader();
  // rfind with position 0 can only match at the start, so a result of 0 means that the source
  // begins with this text. The light macros have to come first and the normal mapping macro
  // directly after them.
  EXPECT_EQ(normalMapped.rfind(lights + "\n#define USE_NORMAL_MAPPING 1 \n", 0), 0u);
  const std::string lit = be::Program::getBuiltinProgram(be::ProgramType::NORMAL_COLOR_3D)->getVertexShader();
  EXPECT_EQ(lit.rfind(lights, 0), 0u);
  EXPECT_EQ(lit.find("USE_NORMAL_MAPPING 1"), std::string::npos);
  // Puts default limits back, so that {1, 0, 0} doesn't carry over into other tests.
  be::ProgramCache::setLightLimits({});
}

TEST(ProgramCacheTest, RemoveUnusedKeepsProgramsHeldElsewhere) {
  halcytest::ScopedRecordingDevice device;
  be::Program* sprite = be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR);
  // The state takes its own reference to the program, and that is what makes the sprite count as
  // used below.
  auto* state = new be::ProgramState(sprite);
  be::Program* unused = be::Program::getBuiltinProgram(be::ProgramType::POSITION_UNIFORM_COLOR);
  ASSERT_NE(unused, nullptr);
  // After this call the pointer in unused must not be followed, since the cache was the only
  // holder of that program.
  be::ProgramCache::getInstance()->removeUnusedProgram();
  EXPECT_EQ(be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR), sprite);
  // Dropped: one compiled but held by nobody else, and one never asked for.
  EXPECT_EQ(be::Program::getBuiltinProgram(be::ProgramType::POSITION_UNIFORM_COLOR), nullptr);
  EXPECT_EQ(be::Program::getBuiltinProgram(be::ProgramType::POSITION_COLOR), nullptr);
  // Still the two programs made before the clean-up: a dropped type returns null and is not
  // compiled again on request.
  EXPECT_EQ(device->programsMade, 2);

  // Removal by pointer applies even to a program in use, but gives up only the cache's reference.
  // A null pointer is ignored.
  be::ProgramCache::getInstance()->removeProgram(sprite);
  be::ProgramCache::getInstance()->removeProgram(nullptr);
  EXPECT_EQ(be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR), nullptr);
  // The one remaining reference is the state's, so the sprite pointer stays valid only until the
  // state is released on the next line.
  EXPECT_EQ(sprite->getReferenceCount(), 1u);
  state->release();
}

TEST(ProgramCacheTest, CustomProgramsShareModulesBySourceText) {
  halcytest::ScopedRecordingDevice device;
  auto* first =
      device->newProgram(engine::VS_POSITION_TEXTURE_COLOR, "void main() { gl_FragColor = vec4(1.0); }");
  auto* second =
      device->newProgram(engine::VS_POSITION_TEXTURE_COLOR, "void main() { gl_FragColor = vec4(0.0); }");
  // Three modules for two programs: one shared vertex module and two fragment modules whose
  // sources differ.
  EXPECT_EQ(device->modulesMade, 3);
  EXPECT_EQ(first->getProgramType(), CUSTOM_PROGRAM);

  // Both programs have to be released before the clean-up, or their modules would still count as
  // used.
  first->release();
  second->release();
  // Only the cache holds the modules now.
  be::ShaderCache::getInstance()->removeUnusedShader();
  auto* again =
      device->newProgram(engine::VS_POSITION_TEXTURE_COLOR, "void main() { gl_FragColor = vec4(1.0); }");
  // The vertex module and the fragment module are both made anew, which takes the count from 3 to
  // 5 and proves that the cache had let go of them.
  EXPECT_EQ(device->modulesMade, 5);
  again->release();
}
