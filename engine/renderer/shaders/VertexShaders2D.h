// Vertex stages of the 2D built-in programs, GLSL ES 1.0 style. The backend
// translates them for the GPU; attribute and uniform names are the ones the
// engine looks up by name.
#pragma once

namespace engine {

inline constexpr const char* VS_POSITION_COLOR = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

inline constexpr const char* VS_POSITION_TEXTURE = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec2 v_texCoord;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

inline constexpr const char* VS_POSITION_TEXTURE_COLOR = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Colours leave premultiplied so that shapes blend with {ONE, ONE_MINUS_SRC_ALPHA}.
inline constexpr const char* VS_SHAPE_ROUND = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform float u_alpha;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = vec4(a_color.rgb * a_color.a * u_alpha, a_color.a * u_alpha);
    v_texCoord = a_texCoord;
}
)";

// Points carry their size in the first texture coordinate.
inline constexpr const char* VS_SHAPE_POINT = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform float u_alpha;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    gl_PointSize = a_texCoord.x;
    v_fragmentColor = vec4(a_color.rgb * a_color.a * u_alpha, a_color.a * u_alpha);
}
)";

// The untransformed position is passed on for gradients measured in node space.
inline constexpr const char* VS_POSITION = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
varying vec4 v_position;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_position = a_position;
}
)";

inline constexpr const char* VS_UNIFORM_COLOR = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = u_color;
}
)";

// Draws straight in clip space at a chosen depth, without any matrix.
inline constexpr const char* VS_CAMERA_CLEAR = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform float depth;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_Position = vec4(a_position.x, a_position.y, depth, 1.0);
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

}  // namespace engine
