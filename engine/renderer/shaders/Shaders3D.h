// Stages of the 3D built-in programs, GLSL ES 1.0 style. The lit stages size
// their light arrays with MAX_DIRECTIONAL_LIGHT_NUM, MAX_POINT_LIGHT_NUM and
// MAX_SPOT_LIGHT_NUM, which the program cache defines in a prefix; the normal
// map variants are switched on by USE_NORMAL_MAPPING in a second prefix.
#pragma once

namespace engine {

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

// Each joint is three rows of a 4x4 matrix; a weight only counts while the
// weight before it is above zero.
inline constexpr const char* VS_SKIN_TEXTURE_3D = R"(
attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
attribute vec2 a_texCoord;
const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];
uniform mat4 u_MVPMatrix;
varying vec2 TextureCoordOut;

vec4 getPosition()
{
    float blendWeight = a_blendWeight[0];
    int matrixIndex = int(a_blendIndex[0]) * 3;
    vec4 matrixPalette1 = u_matrixPalette[matrixIndex] * blendWeight;
    vec4 matrixPalette2 = u_matrixPalette[matrixIndex + 1] * blendWeight;
    vec4 matrixPalette3 = u_matrixPalette[matrixIndex + 2] * blendWeight;

    blendWeight = a_blendWeight[1];
    if (blendWeight > 0.0)
    {
        matrixIndex = int(a_blendIndex[1]) * 3;
        matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
        matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
        matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;

        blendWeight = a_blendWeight[2];
        if (blendWeight > 0.0)
        {
            matrixIndex = int(a_blendIndex[2]) * 3;
            matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
            matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
            matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;

            blendWeight = a_blendWeight[3];
            if (blendWeight > 0.0)
            {
                matrixIndex = int(a_blendIndex[3]) * 3;
                matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
                matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
                matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;
            }
        }
    }

    vec4 position = vec4(a_position, 1.0);
    vec4 skinned;
    skinned.x = dot(position, matrixPalette1);
    skinned.y = dot(position, matrixPalette2);
    skinned.z = dot(position, matrixPalette3);
    skinned.w = position.w;
    return skinned;
}

void main()
{
    gl_Position = u_MVPMatrix * getPosition();
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
}
)";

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
inline constexpr const char* VS_NORMAL_3D = R"(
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

attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_normal;
#ifdef USE_NORMAL_MAPPING
attribute vec3 a_tangent;
attribute vec3 a_binormal;
#endif
uniform mat4 u_MVPMatrix;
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

void main()
{
    vec4 ePosition = u_MVMatrix * a_position;
#ifdef USE_NORMAL_MAPPING
    vec3 eTangent = normalize(u_NormalMatrix * a_tangent);
    vec3 eBinormal = normalize(u_NormalMatrix * a_binormal);
    vec3 eNormal = normalize(u_NormalMatrix * a_normal);
#endif
#ifdef USE_NORMAL_MAPPING
#if MAX_DIRECTIONAL_LIGHT_NUM
    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i)
    {
        v_dirLightDirection[i].x = dot(eTangent, u_DirLightSourceDirection[i]);
        v_dirLightDirection[i].y = dot(eBinormal, u_DirLightSourceDirection[i]);
        v_dirLightDirection[i].z = dot(eNormal, u_DirLightSourceDirection[i]);
    }
#endif
#endif
#if MAX_POINT_LIGHT_NUM
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)
    {
        vec3 pointLightDir = u_PointLightSourcePosition[i].xyz - ePosition.xyz;
#ifdef USE_NORMAL_MAPPING
        v_vertexToPointLightDirection[i] = vec3(dot(eTangent, pointLightDir), dot(eBinormal, pointLightDir),
                                                dot(eNormal, pointLightDir));
#else
        v_vertexToPointLightDirection[i] = pointLightDir;
#endif
    }
#endif
#if MAX_SPOT_LIGHT_NUM
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)
    {
        vec3 spotLightDir = u_SpotLightSourcePosition[i] - ePosition.xyz;
#ifdef USE_NORMAL_MAPPING
        v_vertexToSpotLightDirection[i] = vec3(dot(eTangent, spotLightDir), dot(eBinormal, spotLightDir),
                                               dot(eNormal, spotLightDir));
        v_spotLightDirection[i] = vec3(dot(eTangent, u_SpotLightSourceDirection[i]),
                                       dot(eBinormal, u_SpotLightSourceDirection[i]),
                                       dot(eNormal, u_SpotLightSourceDirection[i]));
#else
        v_vertexToSpotLightDirection[i] = spotLightDir;
#endif
    }
#endif
#ifndef USE_NORMAL_MAPPING
    v_normal = u_NormalMatrix * a_normal;
#endif
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
    gl_Position = u_PMatrix * ePosition;
}
)";

// The skinned form of VS_NORMAL_3D: the same outputs from a skinned position
// and normal.
inline constexpr const char* VS_SKIN_NORMAL_3D = R"(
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

attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
attribute vec2 a_texCoord;
attribute vec3 a_normal;
#ifdef USE_NORMAL_MAPPING
attribute vec3 a_tangent;
attribute vec3 a_binormal;
#endif
const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];
uniform mat4 u_MVMatrix;
uniform mat3 u_NormalMatrix;
uniform mat4 u_PMatrix;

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

void getPositionAndNormal(out vec4 position, out vec3 normal, out vec3 tangent, out vec3 binormal)
{
    float blendWeight = a_blendWeight[0];
    int matrixIndex = int(a_blendIndex[0]) * 3;
    vec4 matrixPalette1 = u_matrixPalette[matrixIndex] * blendWeight;
    vec4 matrixPalette2 = u_matrixPalette[matrixIndex + 1] * blendWeight;
    vec4 matrixPalette3 = u_matrixPalette[matrixIndex + 2] * blendWeight;

    blendWeight = a_blendWeight[1];
    if (blendWeight > 0.0)
    {
        matrixIndex = int(a_blendIndex[1]) * 3;
        matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
        matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
        matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;

        blendWeight = a_blendWeight[2];
        if (blendWeight > 0.0)
        {
            matrixIndex = int(a_blendIndex[2]) * 3;
            matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
            matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
            matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;

            blendWeight = a_blendWeight[3];
            if (blendWeight > 0.0)
            {
                matrixIndex = int(a_blendIndex[3]) * 3;
                matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
                matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
                matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;
            }
        }
    }

    vec4 p = vec4(a_position, 1.0);
    position.x = dot(p, matrixPalette1);
    position.y = dot(p, matrixPalette2);
    position.z = dot(p, matrixPalette3);
    position.w = p.w;

    vec4 n = vec4(a_normal, 0.0);
    normal.x = dot(n, matrixPalette1);
    normal.y = dot(n, matrixPalette2);
    normal.z = dot(n, matrixPalette3);
#ifdef USE_NORMAL_MAPPING
    vec4 t = vec4(a_tangent, 0.0);
    tangent = vec3(dot(t, matrixPalette1), dot(t, matrixPalette2), dot(t, matrixPalette3));
    vec4 b = vec4(a_binormal, 0.0);
    binormal = vec3(dot(b, matrixPalette1), dot(b, matrixPalette2), dot(b, matrixPalette3));
#else
    tangent = vec3(0.0);
    binormal = vec3(0.0);
#endif
}

void main()
{
    vec4 position;
    vec3 normal;
    vec3 tangent;
    vec3 binormal;
    getPositionAndNormal(position, normal, tangent, binormal);
    vec4 ePosition = u_MVMatrix * position;
#ifdef USE_NORMAL_MAPPING
    vec3 eTangent = normalize(u_NormalMatrix * tangent);
    vec3 eBinormal = normalize(u_NormalMatrix * binormal);
    vec3 eNormal = normalize(u_NormalMatrix * normal);
#if MAX_DIRECTIONAL_LIGHT_NUM
    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i)
    {
        v_dirLightDirection[i] = vec3(dot(eTangent, u_DirLightSourceDirection[i]),
                                      dot(eBinormal, u_DirLightSourceDirection[i]),
                                      dot(eNormal, u_DirLightSourceDirection[i]));
    }
#endif
#endif
#if MAX_POINT_LIGHT_NUM
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)
    {
        vec3 pointLightDir = u_PointLightSourcePosition[i].xyz - ePosition.xyz;
#ifdef USE_NORMAL_MAPPING
        v_vertexToPointLightDirection[i] = vec3(dot(eTangent, pointLightDir), dot(eBinormal, pointLightDir),
                                                dot(eNormal, pointLightDir));
#else
        v_vertexToPointLightDirection[i] = pointLightDir;
#endif
    }
#endif
#if MAX_SPOT_LIGHT_NUM
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)
    {
        vec3 spotLightDir = u_SpotLightSourcePosition[i] - ePosition.xyz;
#ifdef USE_NORMAL_MAPPING
        v_vertexToSpotLightDirection[i] = vec3(dot(eTangent, spotLightDir), dot(eBinormal, spotLightDir),
                                               dot(eNormal, spotLightDir));
        v_spotLightDirection[i] = vec3(dot(eTangent, u_SpotLightSourceDirection[i]),
                                       dot(eBinormal, u_SpotLightSourceDirection[i]),
                                       dot(eNormal, u_SpotLightSourceDirection[i]));
#else
        v_vertexToSpotLightDirection[i] = spotLightDir;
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
