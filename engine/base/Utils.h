// Engine-wide helpers: node search and bounding boxes, numbers from text, wall-clock time, integer lists, MD5
// text, language codes and the matrices the renderer shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/LanguageType.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

class Data;
class Node;
class Sprite;

// The smallest power of two not below x, for 1 <= x <= 2^30; 0 for x <= 0.
int nextPOT(int x);

namespace utils {

// Every node the name pattern matches below node (see Node::enumerateChildren), in
// search order.
std::vector<Node*> findChildren(const Node& node, const std::string& name);

// The first node of that name or tag below levelRoot: a direct child wins over any
// deeper node, and among deeper nodes the subtree of the earlier child. Null for a
// null root, an empty name or the tag -1.
Node* findChild(Node* levelRoot, const std::string& name);
Node* findChild(Node* levelRoot, int tag);

// The world rectangle of the node's own content and of every visible descendant
// with a size; the node's own visibility is not consulted.
Rect getCascadeBoundingBox(Node* node);

// Decimal text to double in the "C" locale. At most seven digits after the point are
// read, and never more than the first 255 bytes of the text; null gives 0.0.
double atof(const char* text);

// Seconds since 1970-01-01 with a microsecond fraction.
double gettime();

// Milliseconds since 1970-01-01.
int64_t getTimeInMilliseconds();

// The white-space-separated base-10 integers at the start of the text, up to the
// first thing that is not one. Overflowing numbers keep the clamped value's low 32 bits.
std::vector<int> parseIntegerList(const std::string& text);

// The MD5 digest as 32 lower-case hexadecimal digits; empty for empty data.
std::string getDataMD5Hash(const Data& data);

// The same for a whole file; empty when the file is missing, unreadable or empty.
std::string getFileMD5Hash(const std::string& filename);

// The language of a two-letter code (case-sensitive; anything after the two letters
// is ignored); ENGLISH for codes the engine does not know.
LanguageType getLanguageTypeByISO2(const char* code);

// OpenGL blend factors to the backend's and back. Unknown OpenGL values give ONE;
// the constant-alpha factors come back as GL_ONE.
backend::BlendFactor toBackendBlendFactor(int factor);
int toGLBlendFactor(backend::BlendFactor blendFactor);

// GL_NEAREST and GL_NEAREST_MIPMAP_NEAREST are NEAREST; every other filter is LINEAR.
backend::SamplerFilter toBackendSamplerFilter(int mode);

// GL_CLAMP and GL_CLAMP_TO_EDGE clamp, GL_MIRRORED_REPEAT mirrors, anything else repeats.
backend::SamplerAddressMode toBackendAddressMode(int mode);

// Maps clip-space depth from [-w, w] to [0, w]: the identity with (0, 0, 0.5, 0.5) as
// its third row. Made once, safely under concurrent first calls.
const Mat4& getDepthAdjustMatrix();

// The upper-left 3x3 block, in storage order, of the inverse transpose of the matrix
// without its translation.
std::vector<float> getNormalMatrix(const Mat4& matrix);

// A sprite showing the image file (PNG, JPEG, ...) held in the Base64 text, sampled
// nearest-neighbour; null when the text does not decode to an image.
Sprite* createSpriteFromBase64(const char* base64String);

// The same through the texture cache: a texture already cached under key is used
// without decoding the text at all.
Sprite* createSpriteFromBase64Cached(const char* base64String, const char* key);

}  // namespace utils
}  // namespace engine
