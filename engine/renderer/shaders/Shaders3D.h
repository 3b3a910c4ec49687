// Stages of the 3D built-in programs, GLSL ES 1.0 style. The lit stages size
// their light arrays with MAX_DIRECTIONAL_LIGHT_NUM, MAX_POINT_LIGHT_NUM and
// MAX_SPOT_LIGHT_NUM, which the program cache defines in a prefix; the normal
// map variants are switched on by USE_NORMAL_MAPPING in a second prefix.
#pragma once

#include "engine/renderer/shaders/ShaderText.h"

namespace engine {

// Hands the texture coordinate on as it comes, whereas the skinned and lit stages below flip its
// y. Since a_position is a vec4, a vertex array with three components is filled up with w = 1.0,
// so the translation in u_MVPMatrix still applies.
inline constexpr const char* VS_TEXTURE_3D = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec2 TextureCoordOut;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    TextureCoordOut = a_texCoord;
}
)";

// Shared pieces of the skinned and lit vertex stages below, joined into one
// constant each at compile time; the pieces themselves are not stages.

// The skinning inputs: each joint is three rows of a 4x4 matrix.
inline constexpr char kSkinningInputs[] = R"(
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];
)";

// The weighted joint rows of this vertex; a weight only counts while the
// weight before it is above zero.
inline constexpr char kSkinningPalette[] = R"(
void getMatrixPalette(out vec4 matrixPalette1, out vec4 matrixPalette2, out vec4 matrixPalette3)
{
    float blendWeight = a_blendWeight[0];
    int matrixIndex = int(a_blendIndex[0]) * 3;
    matrixPalette1 = u_matrixPalette[matrixIndex] * blendWeight;
    matrixPalette2 = u_matrixPalette[matrixIndex + 1] * blendWeight;
    matrixPalette3 = u_matrixPalette[matrixIndex + 2] * blendWeight;
    for (int joint = 1; joint < 4; ++joint)
    {
        blendWeight = a_blendWeight[joint];
        if (blendWeight <= 0.0)
            break;
        matrixIndex = int(a_blendIndex[joint]) * 3;
        matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
        matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
        matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;
    }
}

vec3 applyPalette(vec4 v, vec4 matrixPalette1, vec4 matrixPalette2, vec4 matrixPalette3)
{
    return vec3(dot(v, matrixPalette1), dot(v, matrixPalette2), dot(v, matrixPalette3));
}
)";

// Light uniforms and the per-light vectors handed to the lit fragment stages.
inline constexpr char kLitVertexDeclarations[] = R"(
#ifdef USE_NORMAL_MAPPING
#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];
#endif
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
uniform vec3 u_PointLightSourcePosition[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
uniform vec3 u_SpotLightSourcePosition[MAX_SPOT_LIGHT_NUM];
#ifdef USE_NORMAL_MAPPING
uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];
#endif
#endif
attribute vec2 a_texCoord;
attribute vec3 a_normal;
#ifdef USE_NORMAL_MAPPING
attribute vec3 a_tangent;
attribute vec3 a_binormal;
#endif
uniform mat4 u_MVMatrix;
uniform mat4 u_PMatrix;
uniform mat3 u_NormalMatrix;

varying vec2 TextureCoordOut;
#ifdef USE_NORMAL_MAPPING
#if MAX_DIRECTIONAL_LIGHT_NUM
varying vec3 v_dirLightDirection[MAX_DIRECTIONAL_LIGHT_NUM];
#endif
#endif
#if MAX_POINT_LIGHT_NUM
varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];
#endif
#if MAX_SPOT_LIGHT_NUM
varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];
#ifdef USE_NORMAL_MAPPING
varying vec3 v_spotLightDirection[MAX_SPOT_LIGHT_NUM];
#endif
#endif
#ifndef USE_NORMAL_MAPPING
varying vec3 v_normal;
#endif

// With normal mapping the vectors go to tangent space.
vec3 toSurfaceSpace(vec3 v, vec3 eTangent, vec3 eBinormal, vec3 eNormal)
{
#ifdef USE_NORMAL_MAPPING
    return vec3(dot(eTangent, v), dot(eBinormal, v), dot(eNormal, v));
#else
    return v;
#endif
}

// Eye-space position, model-space normal, tangent and binormal in; all the
// varyings and the clip-space position out.
void writeLitOutputs(vec4 ePosition, vec3 normal, vec3 tangent, vec3 binormal)
{
    vec3 eNormal = normalize(u_NormalMatrix * normal);
    vec3 eTangent = normalize(u_NormalMatrix * tangent);
    vec3 eBinormal = normalize(u_NormalMatrix * binormal);
#ifdef USE_NORMAL_MAPPING
#if MAX_DIRECTIONAL_LIGHT_NUM
    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i)
        v_dirLightDirection[i] = toSurfaceSpace(u_DirLightSourceDirection[i], eTangent, eBinormal, eNormal);
#endif
#endif
#if MAX_POINT_LIGHT_NUM
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)
        v_vertexToPointLightDirection[i] =
            toSurfaceSpace(u_PointLightSourcePosition[i] - ePosition.xyz, eTangent, eBinormal, eNormal);
#endif
#if MAX_SPOT_LIGHT_NUM
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)
    {
        v_vertexToSpotLightDirection[i] =
            toSurfaceSpace(u_SpotLightSourcePosition[i] - ePosition.xyz, eTangent, eBinormal, eNormal);
#ifdef USE_NORMAL_MAPPING
        v_spotLightDirection[i] = toSurfaceSpace(u_SpotLightSourceDirection[i], eTangent, eBinormal, eNormal);
#endif
    }
#endif
#ifndef USE_NORMAL_MAPPING
    v_normal = u_NormalMatrix * normal;
#endif
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
    gl_Position = u_PMatrix * ePosition;
}
)";

// Declares a_position as a vec3, so the main piece supplies w itself. This head cannot be joined
// with kLitVertexDeclarations, because both declare a_texCoord and TextureCoordOut.
inline constexpr char kSkinTextureHead[] = R"(
attribute vec3 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec2 TextureCoordOut;
)";
// Blends the joint rows first and then takes one dot product per row, which equals blending the
// transformed positions. With w = 1.0 the fourth column acts as translation: two joints weighted
// 0.5 each, with x rows (1,0,0,4) and (1,0,0,8), blend to (1,0,0,6), so x = 2 becomes 8. The
// weights should add up to one, since the sum is not divided by their total. The flip turns a
// texture y of 0.25 into 0.75.
inline constexpr char kSkinTextureMain[] = R"(
void main()
{
    vec4 matrixPalette1;
    vec4 matrixPalette2;
    vec4 matrixPalette3;
    getMatrixPalette(matrixPalette1, matrixPalette2, matrixPalette3);
    vec4 position = vec4(applyPalette(vec4(a_position, 1.0), matrixPalette1, matrixPalette2, matrixPalette3), 1.0);
    gl_Position = u_MVPMatrix * position;
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
}
)";
// The order matters because GLSL needs a name declared before its use: the palette functions read
// the skinning inputs, and main calls the palette functions. Joint indices must stay within 0 to
// 59; the last joint uses rows 177 to 179 of the 180 in u_matrixPalette.
inline constexpr auto kSkinTexture3D =
    joinShaderText(kSkinTextureHead, kSkinningInputs, kSkinningPalette, kSkinTextureMain);
// Points into the namespace-scope array above, which lives as long as the program and ends in a
// zero byte, so it serves as a plain C string like the other stages.
inline constexpr const char* VS_SKIN_TEXTURE_3D = kSkinTexture3D.data();

// Takes x and y as clip coordinates, so the mesh has to cover the screen by itself. With z and w
// both 1.0 the depth is exactly the far plane; against a depth buffer cleared to 1.0, the depth
// test must accept equal values or nothing appears. The direction is not normalised, as a cube map
// lookup ignores its length. A translation in u_cameraRot would skew it, because the position
// enters with w = 1.0.
inline constexpr const char* VS_SKYBOX_3D = R"(
attribute vec3 a_position;
uniform mat4 u_cameraRot;
varying vec3 v_reflect;

void main()
{
    vec4 reflect = u_cameraRot * vec4(a_position, 1.0);
    v_reflect = reflect.xyz;
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

// The normal goes out untransformed, and FS_TERRAIN_3D takes its dot product with u_lightDir, so
// that direction has to be given in the terrain's model space. The texture coordinate is passed
// unscaled because the fragment stage scales it separately for each detail texture.
inline constexpr const char* VS_TERRAIN_3D = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_normal;
uniform mat4 u_MVPMatrix;
varying vec2 v_texCoord;
varying vec3 v_normal;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_normal = a_normal;
}
)";

// Writes no texture coordinate, so the fragment stage linked with it must not read
// TextureCoordOut.
inline constexpr const char* VS_LINE_3D = R"(
attribute vec3 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 ColorOut;

void main()
{
    ColorOut = a_color;
    gl_Position = u_MVPMatrix * vec4(a_position, 1.0);
}
)";

// Applies the projection alone, so positions must already be in eye space when they are put in the
// vertex buffer. Any turning of particles towards the camera has to be done before that.
inline constexpr const char* VS_PARTICLE_3D = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
varying vec2 TextureCoordOut;
varying vec4 ColorOut;

void main()
{
    ColorOut = a_color;
    TextureCoordOut = a_texCoord;
    gl_Position = u_PMatrix * a_position;
}
)";

// Eye-space position, normal and per-light vectors for the lit fragment stages.
inline constexpr char kNormalMain[] = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;

void main()
{
#ifdef USE_NORMAL_MAPPING
    writeLitOutputs(u_MVMatrix * a_position, a_normal, a_tangent, a_binormal);
#else
    writeLitOutputs(u_MVMatrix * a_position, a_normal, a_normal, a_normal);
#endif
}
)";
// The declarations come first because the main piece calls writeLitOutputs and reads u_MVMatrix
// from them. Without USE_NORMAL_MAPPING there is no a_tangent or a_binormal, so main passes the
// normal three times, and toSurfaceSpace then ignores those arguments.
inline constexpr auto kNormal3D = joinShaderText(kLitVertexDeclarations, kNormalMain);
// Compiles only with the three light counts defined ahead of it, since the #if lines test them.
// Light positions must be in eye space, because the eye-space vertex is subtracted from them: a
// light at (0,5,-10) and a vertex at (0,0,-10) give (0,5,0), left unnormalised so that its length
// is still the distance.
inline constexpr const char* VS_NORMAL_3D = kNormal3D.data();

// The skinned form of VS_NORMAL_3D: the same outputs from a skinned position,
// normal, tangent and binormal.
inline constexpr char kSkinNormalPosition[] = R"(
attribute vec3 a_position;
)";
// Directions go through the palette with w = 0.0, which drops the translation column: for the row
// (1,0,0,5), a normal with x = 1 stays 1, while a position with x = 1 becomes 6. Without normal
// mapping the tangent and binormal merely repeat the normal to fill the parameters of
// writeLitOutputs.
inline constexpr char kSkinNormalMain[] = R"(
void main()
{
    vec4 matrixPalette1;
    vec4 matrixPalette2;
    vec4 matrixPalette3;
    getMatrixPalette(matrixPalette1, matrixPalette2, matrixPalette3);
    vec4 position = vec4(applyPalette(vec4(a_position, 1.0), matrixPalette1, matrixPalette2, matrixPalette3), 1.0);
    vec3 normal = applyPalette(vec4(a_normal, 0.0), matrixPalette1, matrixPalette2, matrixPalette3);
#ifdef USE_NORMAL_MAPPING
    vec3 tangent = applyPalette(vec4(a_tangent, 0.0), matrixPalette1, matrixPalette2, matrixPalette3);
    vec3 binormal = applyPalette(vec4(a_binormal, 0.0), matrixPalette1, matrixPalette2, matrixPalette3);
#else
    vec3 tangent = normal;
    vec3 binormal = normal;
#endif
    writeLitOutputs(u_MVMatrix * position, normal, tangent, binormal);
}
)";
// The position attribute is a piece of its own because kNormalMain declares it as a vec4 and the
// skinned main needs a vec3. Exactly one piece with a main function may go into each join.
inline constexpr auto kSkinNormal3D = joinShaderText(kLitVertexDeclarations, kSkinNormalPosition,
                                                     kSkinningInputs, kSkinningPalette, kSkinNormalMain);
// Writes the same varyings as VS_NORMAL_3D, so one lit fragment stage can serve both, provided the
// vertex and fragment stages are compiled with the same light counts and the same
// USE_NORMAL_MAPPING setting.
inline constexpr const char* VS_SKIN_NORMAL_3D = kSkinNormal3D.data();

// Reads just TextureCoordOut, so it links with both VS_TEXTURE_3D and VS_SKIN_TEXTURE_3D. The
// precision line is needed on GL ES, where fragment floats have no default precision; the GL_ES
// test hides it from desktop compilers.
inline constexpr const char* FS_TEXTURE_3D = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 TextureCoordOut;
uniform vec4 u_color;
uniform sampler2D u_texture;

void main()
{
    gl_FragColor = texture2D(u_texture, TextureCoordOut) * u_color;
}
)";

// Multiplies three factors, with ColorOut varying per vertex and u_color constant for the draw: a
// texel alpha of 0.8 with 0.5 from each colour gives 0.2. Colour is not multiplied by alpha here,
// so the blend function must suit what the texture holds.
inline constexpr const char* FS_PARTICLE_TEXTURE_3D = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 TextureCoordOut;
varying vec4 ColorOut;
uniform vec4 u_color;
uniform sampler2D u_texture;

void main()
{
    gl_FragColor = texture2D(u_texture, TextureCoordOut) * ColorOut * u_color;
}
)";

// The untextured counterpart of the stage above. It has no sampler, so no texture needs to be
// bound, and it keeps the same varyings so that VS_PARTICLE_3D fits both.
inline constexpr const char* FS_PARTICLE_COLOR_3D = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 TextureCoordOut;
varying vec4 ColorOut;
uniform vec4 u_color;

void main()
{
    gl_FragColor = ColorOut * u_color;
}
)";

// The interpolated direction from VS_SKYBOX_3D picks the cube face and texel, so turning the
// camera changes the picture without moving the mesh. u_color tints the whole sky.
inline constexpr const char* FS_SKYBOX_3D = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec3 v_reflect;
uniform samplerCube u_Env;
uniform vec4 u_color;

void main()
{
    gl_FragColor = textureCube(u_Env, v_reflect) * u_color;
}
)";

// Up to four detail textures blended by the channels of an alpha map.
inline constexpr const char* FS_TERRAIN_3D = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec3 v_normal;
uniform vec4 u_color;
uniform int u_has_alpha;
uniform int u_has_light_map;
uniform sampler2D u_alphaMap;
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform sampler2D u_texture2;
uniform sampler2D u_texture3;
uniform sampler2D u_lightMap;
uniform float u_detailSize[4];
uniform vec3 u_lightDir;

void main()
{
    vec4 lightColor;
    if (u_has_light_map <= 0)
        lightColor = vec4(1.0, 1.0, 1.0, 1.0);
    else
        lightColor = texture2D(u_lightMap, v_texCoord);
    float lightFactor = dot(-u_lightDir, v_normal);
    if (u_has_alpha <= 0)
    {
        gl_FragColor = texture2D(u_texture0, v_texCoord) * lightColor * lightFactor;
    }
    else
    {
        vec4 blendFactor = texture2D(u_alphaMap, v_texCoord);
        vec4 color = vec4(0.0, 0.0, 0.0, 0.0);
        color = texture2D(u_texture0, v_texCoord * u_detailSize[0]) * blendFactor.r +
                texture2D(u_texture1, v_texCoord * u_detailSize[1]) * blendFactor.g +
                texture2D(u_texture2, v_texCoord * u_detailSize[2]) * blendFactor.b +
                texture2D(u_texture3, v_texCoord * u_detailSize[3]) * (1.0 - blendFactor.a);
        gl_FragColor = vec4(color.rgb * lightColor.rgb * lightFactor, 1.0);
    }
}
)";

}  // namespace engine
