// The built-in stage texts must be valid GLSL ES 1.0 with every prefix the
// program cache puts in front of them. Compiled here by the system's OpenGL
// ES driver on the test display; skipped where no such context can be made.
// clang-format off
// epoxy must come before any other OpenGL header.
#include <epoxy/gl.h>
#include <GLFW/glfw3.h>
// clang-format on
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "support/RecordingDevice.h"

namespace be = engine::backend;

namespace {

class BuiltinShaderCompileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!glfwInit()) GTEST_SKIP() << "no display";
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window = glfwCreateWindow(16, 16, "shaders", nullptr, nullptr);
    if (!window) GTEST_SKIP() << "no OpenGL ES context";
    glfwMakeContextCurrent(window);
  }
  void TearDown() override {
    if (window) glfwDestroyWindow(window);
    glfwTerminate();
  }

  // The driver's message, or empty when the text compiles.
  static std::string compile(GLenum stage, const std::string& text) {
    const std::string source = "#version 100\n" + text;
    const GLuint shader = glCreateShader(stage);
    const char* pointer = source.c_str();
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    std::string message;
    if (!ok) {
      char log[4096] = {};
      glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
      message = log[0] ? log : "failed";
    }
    glDeleteShader(shader);
    return message;
  }

  GLFWwindow* window = nullptr;
};

TEST_F(BuiltinShaderCompileTest, EveryBuiltinProgramCompilesWithAndWithoutLights) {
  for (const be::ShaderLightLimits limits :
       {be::ShaderLightLimits{1, 1, 1}, be::ShaderLightLimits{0, 0, 0}, be::ShaderLightLimits{2, 0, 3}}) {
    halcytest::ScopedRecordingDevice device;
    be::ProgramCache::setLightLimits(limits);
    for (uint64_t type = 0; type < be::ProgramType::CUSTOM_PROGRAM; ++type) {
      const be::Program* program = be::Program::getBuiltinProgram(type);
      ASSERT_NE(program, nullptr);
      EXPECT_EQ(compile(GL_VERTEX_SHADER, program->getVertexShader()), "")
          << "vertex stage of program " << type;
      EXPECT_EQ(compile(GL_FRAGMENT_SHADER, program->getFragmentShader()), "")
          << "fragment stage of program " << type;
    }
  }
  be::ProgramCache::setLightLimits({});
}

}  // namespace
