// Shapes of GLSL ES 1.0 the engine's programs use translate, compile and link:
// point sizes, discards, integer uniforms, dynamically indexed uniform arrays,
// cube maps, derivatives and preprocessor-selected light arrays.
#include <gtest/gtest.h>

#include "GpuTestContext.h"

namespace gputest {
namespace {

// One vertex and fragment pair that has to link as a unit. A varying read by the fragment source
// must be declared in the vertex source under the same name and with a matching type, so an edit
// to one side usually needs the same edit to the other.
struct ProgramCase {
  const char* name;
  const char* vertex;
  const char* fragment;
};

// The fragment sources are kept without the METAL define, which the test puts in front of each.
// Some entries carry limits of their own. The skinning palette holds 60 * 3 = 180 vectors, so the
// last joint, 59, starts at index 177 and reads rows 177 to 179. The light entry defines its two
// counts in both stages, and the point light count must agree because it sizes the varying array
// they share. The text effect names a local variable sample, a word that later GLSL versions
// reserve.
const ProgramCase kPrograms[] = {
    {"point sprite",
     R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform float u_alpha;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  gl_PointSize = a_texCoord.x;
  v_fragmentColor = vec4(a_color.rgb * a_color.a * u_alpha, a_color.a * u_alpha);
}
)",
     R"(
varying lowp vec4 v_fragmentColor;
void main() { gl_FragColor = v_fragmentColor; }
)"},
    {"text effect with integer uniform and discard",
     R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)",
     R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
uniform sampler2D u_texture;
uniform int u_effectType;
uniform float u_alpha_value;
void main() {
  vec4 sample = texture2D(u_texture, v_texCoord);
  if (sample.a <= u_alpha_value) discard;
  float alpha = smoothstep(0.46, 0.54, sample.a);
  if (u_effectType == 0) {
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * alpha);
  } else {
    gl_FragColor = v_fragmentColor * vec4(u_effectColor.rgb, u_effectColor.a * sample.r);
  }
}
)"},
    {"skinning with a dynamically indexed palette",
     R"(
attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
attribute vec2 a_texCoord;
const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];
uniform mat4 u_MVPMatrix;
varying vec2 TextureCoordOut;
vec4 skin(vec4 p) {
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 4; ++i) {
    float weight = a_blendWeight[i];
    if (weight <= 0.0) break;
    int index = int(a_blendIndex[i]) * 3;
    sum += vec4(dot(p, u_matrixPalette[index]), dot(p, u_matrixPalette[index + 1]),
                dot(p, u_matrixPalette[index + 2]), p.w) * weight;
  }
  return sum;
}
void main() {
  gl_Position = u_MVPMatrix * skin(vec4(a_position, 1.0));
  TextureCoordOut = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
}
)",
     R"(
#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
#else
varying vec2 TextureCoordOut;
#endif
uniform vec4 u_color;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, TextureCoordOut) * u_color; }
)"},
    {"skybox with a cube map",
     R"(
attribute vec3 a_position;
uniform mat4 u_cameraRot;
varying vec3 v_reflect;
void main() {
  vec4 reflect = u_cameraRot * vec4(a_position, 1.0);
  v_reflect = reflect.xyz;
  gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)",
     R"(
#ifdef GL_ES
varying mediump vec3 v_reflect;
#else
varying vec3 v_reflect;
#endif
uniform samplerCube u_Env;
uniform vec4 u_color;
void main() { gl_FragColor = textureCube(u_Env, v_reflect) * u_color; }
)"},
    {"lights sized by preprocessor constants",
     R"(
#define MAX_DIRECTIONAL_LIGHT_NUM 1
#define MAX_POINT_LIGHT_NUM 2
attribute vec4 a_position;
attribute vec3 a_normal;
uniform mat4 u_MVMatrix;
uniform mat4 u_PMatrix;
uniform mat3 u_NormalMatrix;
#if (MAX_POINT_LIGHT_NUM > 0)
uniform vec3 u_PointLightSourcePosition[MAX_POINT_LIGHT_NUM];
varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];
#endif
varying vec3 v_normal;
void main() {
  vec4 eye = u_MVMatrix * a_position;
#if (MAX_POINT_LIGHT_NUM > 0)
  for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i) {
    v_vertexToPointLightDirection[i] = u_PointLightSourcePosition[i] - eye.xyz;
  }
#endif
  v_normal = u_NormalMatrix * a_normal;
  gl_Position = u_PMatrix * eye;
}
)",
     R"(
#define MAX_DIRECTIONAL_LIGHT_NUM 1
#define MAX_POINT_LIGHT_NUM 2
#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
uniform vec3 u_DirLightSourceColor[MAX_DIRECTIONAL_LIGHT_NUM];
uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
uniform vec3 u_PointLightSourceColor[MAX_POINT_LIGHT_NUM];
uniform float u_PointLightSourceRangeInverse[MAX_POINT_LIGHT_NUM];
varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];
#endif
uniform vec3 u_AmbientLightSourceColor;
uniform vec4 u_color;
varying vec3 v_normal;
void main() {
  vec3 normal = normalize(v_normal);
  vec4 combined = vec4(u_AmbientLightSourceColor, 1.0);
  for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i) {
    vec3 direction = normalize(u_DirLightSourceDirection[i] * 2.0);
    combined.xyz += u_DirLightSourceColor[i] * max(dot(normal, -direction), 0.0);
  }
  for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i) {
    vec3 d = v_vertexToPointLightDirection[i] * u_PointLightSourceRangeInverse[i];
    float attenuation = clamp(1.0 - dot(d, d), 0.0, 1.0);
    combined.xyz += u_PointLightSourceColor[i] * max(dot(normal, normalize(d)), 0.0) * attenuation;
  }
  gl_FragColor = u_color * combined;
}
)"},
};

using ShaderLinkTest = GpuTest;

// Each pair goes through makeFunction one stage at a time and is then linked by asking device_ for
// a pipeline state. Nothing is drawn, so a pass shows that the shaders build and fit together, not
// that their pixels are right.
TEST_F(ShaderLinkTest, EngineShaderShapesTranslateAndLink) {
  for (const auto& program : kPrograms) {
    // The trace adds the case name to failures raised anywhere in this loop pass, since the
    // assertions below are shared by all cases.
    SCOPED_TRACE(program.name);
    // A fresh descriptor for each program keeps a function of the previous case from being linked
    // into this one. Only the two functions are set; all else stays at its defaults.
    mtl::RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = makeFunction(mtl::ShaderTranslator::Vertex, program.vertex);
    // The define ends in a newline because a preprocessor directive needs a line to itself.
    // Building a std::string first is what makes the + work, as two plain character pointers can't
    // be added.
    descriptor.fragmentFunction =
        makeFunction(mtl::ShaderTranslator::Fragment, std::string("#define METAL\n") + program.fragment);
    // A null function leaves nothing to link, so these checks end the whole test, including the
    // cases still to come. A failed link below is only recorded, and the loop goes on to the next
    // program.
    ASSERT_NE(descriptor.vertexFunction, nullptr);
    ASSERT_NE(descriptor.fragmentFunction, nullptr);
    std::shared_ptr<mtl::Error> error;
    // The message is evaluated only when the check fails, after the call has had its chance to
    // fill in error. The test for null covers a failure that comes without an error object.
    EXPECT_NE(device_->newRenderPipelineState(descriptor, &error), nullptr)
        << (error ? error->description() : "");
  }
}

}  // namespace
}  // namespace gputest
