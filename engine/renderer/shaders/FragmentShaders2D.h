// Fragment stages of the 2D built-in programs, GLSL ES 1.0 style.
#pragma once

#include "engine/renderer/shaders/ShaderText.h"

namespace engine {

// Shows the interpolated vertex colour as it is; no texture has to be bound.
inline constexpr const char* FS_COLOR = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Ignores the vertex colour, so tint or opacity stored in the vertices has no effect with this
// stage.
inline constexpr const char* FS_TEXTURE = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// Multiplies channel by channel: a vertex alpha of 0.5 and a texel alpha of 0.8 give 0.4, and a
// white opaque vertex leaves the texel unchanged.
inline constexpr const char* FS_TEXTURE_COLOR = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// The test looks at the texel's own alpha before the vertex colour is applied, so fading the
// vertices does not move the cut. The limit itself is discarded: at u_alpha_value 0.5 a texel of
// 0.5 goes and one of 0.6 stays. Discarded fragments write neither colour nor depth, unlike merely
// transparent ones.
inline constexpr const char* FS_ALPHA_TEST = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float u_alpha_value;
uniform sampler2D u_texture;

void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    if (texColor.a <= u_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// Only the texture's alpha is read, as glyph coverage, so an alpha-only texture is enough. A text
// alpha of 0.8 at coverage 0.5 gives 0.4 before the vertex colour; the RGB part is not multiplied
// by coverage.
inline constexpr const char* FS_TEXT_NORMAL = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;
uniform sampler2D u_texture;

void main()
{
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * texture2D(u_texture, v_texCoord).a);
}
)";

// Distance-field glyphs: the edge sits at alpha 0.5 of the field.
inline constexpr const char* FS_TEXT_DISTANCE = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;
uniform sampler2D u_texture;

void main()
{
    float dist = texture2D(u_texture, v_texCoord).a;
    float alpha = smoothstep(0.46, 0.54, dist) * u_textColor.a;
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, alpha);
}
)";

// Outline glyph textures keep the outline in red and the glyph in alpha.
inline constexpr const char* FS_TEXT_EFFECT = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
uniform sampler2D u_texture;
uniform int u_effectType;

void main()
{
    vec4 glyph = texture2D(u_texture, v_texCoord);
    if (u_effectType == 0)
        gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * glyph.a);
    else if (u_effectType == 1)
        gl_FragColor = v_fragmentColor * vec4(u_effectColor.rgb, u_effectColor.a * glyph.r * (1.0 - glyph.a));
    else
        gl_FragColor = v_fragmentColor * vec4(u_effectColor.rgb, u_effectColor.a * glyph.r);
}
)";

// Blends from u_effectColor to u_textColor across the glyph edge, while mu keeps the glow visible
// outside it. The square root lets the glow start at a field value of 0.25, where sqrt gives 0.5.
// At 0.36, alpha is 0 and mu is smoothstep(0.5, 1.0, 0.6), about 0.10, so a faint effect colour
// shows. At 0.5, alpha is 0.5 and both colours mix evenly.
inline constexpr const char* FS_TEXT_GLOW = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
uniform sampler2D u_texture;

void main()
{
    float dist = texture2D(u_texture, v_texCoord).a;
    float alpha = smoothstep(0.46, 0.54, dist);
    float mu = smoothstep(0.5, 1.0, sqrt(dist));
    vec4 color = u_effectColor * (1.0 - alpha) + u_textColor * alpha;
    gl_FragColor = v_fragmentColor * vec4(color.rgb, max(alpha, mu) * color.a);
}
)";

// Round caps and dots: texture coordinates span the unit circle.
inline constexpr const char* FS_SHAPE_ROUND = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = v_fragmentColor * step(0.0, 1.0 - length(v_texCoord));
}
)";

// Needs highp because lowp in GLSL ES need only cover about -2 to 2, too little for positions and
// radii. With u_radius 100 and u_expand 0.2, a point 60 away has d = 0.6 and mixes at (0.6 - 0.2)
// / 0.8 = 0.5. With u_expand 1 the whole disc takes the start colour, so the division by zero is
// not reached. u_radius must not be 0.
inline constexpr const char* FS_RADIAL_GRADIENT = R"(
#ifdef GL_ES
precision highp float;
#endif
varying vec4 v_position;
uniform vec4 u_startColor;
uniform vec4 u_endColor;
uniform vec2 u_center;
uniform float u_radius;
uniform float u_expand;

void main()
{
    float d = distance(v_position.xy, u_center) / u_radius;
    if (d <= 1.0)
    {
        if (d <= u_expand)
            gl_FragColor = u_startColor;
        else
            gl_FragColor = mix(u_startColor, u_endColor, (d - u_expand) / (1.0 - u_expand));
    }
    else
        gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
}
)";

// The weights add up to 1, so white stays white, while pure red becomes 0.2126. The grey is taken
// after the vertex colour is applied, so a tint changes brightness but leaves no hue.
inline constexpr const char* FS_GRAY = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    gl_FragColor.rgb = vec3(0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b);
    gl_FragColor.a = c.a;
}
)";

// Textures with a separate alpha texture keep the alpha in its red channel.
inline constexpr char kAlphaMaskSample[] = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;

vec4 maskedColor()
{
    vec4 texColor = vec4(texture2D(u_texture, v_texCoord).rgb, texture2D(u_texture1, v_texCoord).r);
    texColor.rgb *= texColor.a;
    return v_fragmentColor * texColor;
}
)";

// Not a stage by itself: maskedColor and the precision statement come from kAlphaMaskSample.
inline constexpr char kAlphaMaskMain[] = R"(
void main()
{
    gl_FragColor = maskedColor();
}
)";
// The sample part must come first, as GLSL needs a function declared before it is called.
inline constexpr auto kAlphaMaskMainText = joinShaderText(kAlphaMaskSample, kAlphaMaskMain);
// Points into the joined text above, which has to stay a named constant for the pointer to remain
// valid.
inline constexpr const char* FS_ALPHA_MASK = kAlphaMaskMainText.data();

// Greys the colour after masking. As the grey is a weighted sum, RGB already multiplied by alpha
// stays so.
inline constexpr char kAlphaMaskGrayMain[] = R"(
void main()
{
    vec4 c = maskedColor();
    gl_FragColor.rgb = vec3(0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b);
    gl_FragColor.a = c.a;
}
)";
inline constexpr auto kAlphaMaskGrayMainText = joinShaderText(kAlphaMaskSample, kAlphaMaskGrayMain);
// As with FS_ALPHA_MASK, this only borrows the storage of the joined text.
inline constexpr const char* FS_ALPHA_MASK_GRAY = kAlphaMaskGrayMainText.data();

// The output is the vertex colour alone, so a uniform clear needs the same colour in every vertex.
inline constexpr const char* FS_CAMERA_CLEAR = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// One colour for the whole draw call, with no varyings needed from the vertex stage.
inline constexpr const char* FS_UNIFORM_COLOR = R"(
#ifdef GL_ES
precision lowp float;
#endif
uniform vec4 u_color;

void main()
{
    gl_FragColor = u_color;
}
)";

}  // namespace engine
