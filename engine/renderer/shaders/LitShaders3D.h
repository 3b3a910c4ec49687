// Lit fragment stages of the 3D built-in programs. Each light adds its colour
// times the cosine to the surface and its attenuation to the ambient colour;
// with no lights configured the output is the unlit colour.
#pragma once

namespace engine {

// Shared declarations and the lighting function of both lit stages.
#define HALCY_LIT_FRAGMENT_PROLOGUE                                                                   \
  "#ifdef GL_ES\n"                                                                                    \
  "precision mediump float;\n"                                                                        \
  "#endif\n"                                                                                          \
  "#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)\n"                                                             \
  "uniform vec3 u_DirLightSourceColor[MAX_DIRECTIONAL_LIGHT_NUM];\n"                                  \
  "uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n"                              \
  "#endif\n"                                                                                          \
  "#if (MAX_POINT_LIGHT_NUM > 0)\n"                                                                   \
  "uniform vec3 u_PointLightSourceColor[MAX_POINT_LIGHT_NUM];\n"                                      \
  "uniform float u_PointLightSourceRangeInverse[MAX_POINT_LIGHT_NUM];\n"                              \
  "#endif\n"                                                                                          \
  "#if (MAX_SPOT_LIGHT_NUM > 0)\n"                                                                    \
  "uniform vec3 u_SpotLightSourceColor[MAX_SPOT_LIGHT_NUM];\n"                                        \
  "uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];\n"                                    \
  "uniform float u_SpotLightSourceInnerAngleCos[MAX_SPOT_LIGHT_NUM];\n"                               \
  "uniform float u_SpotLightSourceOuterAngleCos[MAX_SPOT_LIGHT_NUM];\n"                               \
  "uniform float u_SpotLightSourceRangeInverse[MAX_SPOT_LIGHT_NUM];\n"                                \
  "#endif\n"                                                                                          \
  "uniform vec3 u_AmbientLightSourceColor;\n"                                                         \
  "uniform vec4 u_color;\n"                                                                           \
  "varying vec2 TextureCoordOut;\n"                                                                   \
  "#ifdef USE_NORMAL_MAPPING\n"                                                                       \
  "uniform sampler2D u_normalTex;\n"                                                                  \
  "#if MAX_DIRECTIONAL_LIGHT_NUM\n"                                                                   \
  "varying vec3 v_dirLightDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n"                                    \
  "#endif\n"                                                                                          \
  "#endif\n"                                                                                          \
  "#if MAX_POINT_LIGHT_NUM\n"                                                                         \
  "varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];\n"                                \
  "#endif\n"                                                                                          \
  "#if MAX_SPOT_LIGHT_NUM\n"                                                                          \
  "varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];\n"                                  \
  "#ifdef USE_NORMAL_MAPPING\n"                                                                       \
  "varying vec3 v_spotLightDirection[MAX_SPOT_LIGHT_NUM];\n"                                          \
  "#endif\n"                                                                                          \
  "#endif\n"                                                                                          \
  "#ifndef USE_NORMAL_MAPPING\n"                                                                      \
  "varying vec3 v_normal;\n"                                                                          \
  "#endif\n"                                                                                          \
  "\n"                                                                                                \
  "vec3 computeLighting(vec3 normalVector, vec3 lightDirection, vec3 lightColor,\n"                   \
  "                     float attenuation)\n"                                                         \
  "{\n"                                                                                               \
  "    float diffuse = max(dot(normalVector, lightDirection), 0.0);\n"                                \
  "    return lightColor * diffuse * attenuation;\n"                                                  \
  "}\n"                                                                                               \
  "\n"                                                                                                \
  "vec4 combinedLight()\n"                                                                            \
  "{\n"                                                                                               \
  "#ifdef USE_NORMAL_MAPPING\n"                                                                       \
  "    vec3 normal = normalize(2.0 * texture2D(u_normalTex, TextureCoordOut).xyz - 1.0);\n"           \
  "#else\n"                                                                                           \
  "    vec3 normal = normalize(v_normal);\n"                                                          \
  "#endif\n"                                                                                          \
  "    vec4 combined = vec4(u_AmbientLightSourceColor, 1.0);\n"                                       \
  "#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)\n"                                                             \
  "    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i)\n"                                         \
  "    {\n"                                                                                           \
  "#ifdef USE_NORMAL_MAPPING\n"                                                                       \
  "        vec3 lightDirection = -normalize(2.0 * v_dirLightDirection[i]);\n"                         \
  "#else\n"                                                                                           \
  "        vec3 lightDirection = -normalize(2.0 * u_DirLightSourceDirection[i]);\n"                   \
  "#endif\n"                                                                                          \
  "        combined.rgb += computeLighting(normal, lightDirection, u_DirLightSourceColor[i], 1.0);\n" \
  "    }\n"                                                                                           \
  "#endif\n"                                                                                          \
  "#if (MAX_POINT_LIGHT_NUM > 0)\n"                                                                   \
  "    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)\n"                                               \
  "    {\n"                                                                                           \
  "        vec3 ldir = v_vertexToPointLightDirection[i] * u_PointLightSourceRangeInverse[i];\n"       \
  "        float attenuation = clamp(1.0 - dot(ldir, ldir), 0.0, 1.0);\n"                             \
  "        combined.rgb += computeLighting(normal, normalize(v_vertexToPointLightDirection[i]),\n"    \
  "                                        u_PointLightSourceColor[i], attenuation);\n"               \
  "    }\n"                                                                                           \
  "#endif\n"                                                                                          \
  "#if (MAX_SPOT_LIGHT_NUM > 0)\n"                                                                    \
  "    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)\n"                                                \
  "    {\n"                                                                                           \
  "        vec3 ldir = v_vertexToSpotLightDirection[i] * u_SpotLightSourceRangeInverse[i];\n"         \
  "        float attenuation = clamp(1.0 - dot(ldir, ldir), 0.0, 1.0);\n"                             \
  "        vec3 vertexToSpotLightDirection = normalize(v_vertexToSpotLightDirection[i]);\n"           \
  "#ifdef USE_NORMAL_MAPPING\n"                                                                       \
  "        vec3 spotLightDirection = normalize(v_spotLightDirection[i] * 2.0);\n"                     \
  "#else\n"                                                                                           \
  "        vec3 spotLightDirection = normalize(u_SpotLightSourceDirection[i] * 2.0);\n"               \
  "#endif\n"                                                                                          \
  "        float spotCurrentAngleCos = dot(spotLightDirection, -vertexToSpotLightDirection);\n"       \
  "        attenuation *= smoothstep(u_SpotLightSourceOuterAngleCos[i],\n"                            \
  "                                  u_SpotLightSourceInnerAngleCos[i], spotCurrentAngleCos);\n"      \
  "        combined.rgb += computeLighting(normal, vertexToSpotLightDirection,\n"                     \
  "                                        u_SpotLightSourceColor[i], attenuation);\n"                \
  "    }\n"                                                                                           \
  "#endif\n"                                                                                          \
  "    return combined;\n"                                                                            \
  "}\n"

// Needs the three MAX_..._LIGHT_NUM counts defined ahead of this text when it is compiled, as they
// size the uniform arrays and loops. If all are 0, combinedLight is not called and even the
// ambient colour is left out. combinedLight returns alpha 1, so opacity comes from u_color alone.
// Point lights fade with the square of distance over range: at 5 units of a range of 10,
// attenuation is 1 - 0.25 = 0.75, and a cosine of 0.5 makes that 0.375 of the light's colour. From
// 10 units on it is 0.
inline constexpr const char* FS_NORMAL_COLOR_3D = HALCY_LIT_FRAGMENT_PROLOGUE
    "\n"
    "void main()\n"
    "{\n"
    "#if ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))\n"
    "    gl_FragColor = u_color * combinedLight();\n"
    "#else\n"
    "    gl_FragColor = u_color;\n"
    "#endif\n"
    "}\n";

// Adds a texture, whose alpha multiplies that of u_color. Spot lights fade between cone cosines:
// with outer 0.5 and inner 0.9, a current cosine of 0.7 lies halfway and halves the attenuation.
// Under USE_NORMAL_MAPPING the same TextureCoordOut reads the normal, where a texel of (0.5, 0.5,
// 1) decodes to (0, 0, 1); directional and spot directions then come from varyings, which must be
// in the normal map's space. Each literal keeps its own line break, because the pieces are joined
// into one string and a GLSL directive ends with its line.
inline constexpr const char* FS_NORMAL_TEXTURE_3D = HALCY_LIT_FRAGMENT_PROLOGUE
    "uniform sampler2D u_texture;\n"
    "\n"
    "void main()\n"
    "{\n"
    "#if ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))\n"
    "    gl_FragColor = texture2D(u_texture, TextureCoordOut) * u_color * combinedLight();\n"
    "#else\n"
    "    gl_FragColor = texture2D(u_texture, TextureCoordOut) * u_color;\n"
    "#endif\n"
    "}\n";

#undef HALCY_LIT_FRAGMENT_PROLOGUE

}  // namespace engine
