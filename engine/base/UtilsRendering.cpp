// The matrices the renderer shares.
#include "engine/base/Utils.h"

namespace engine::utils {

const Mat4& getDepthAdjustMatrix() {
  // A function-local static is initialised once, also under concurrent first calls.
  static const Mat4 depthAdjust(1.0f, 0.0f, 0.0f, 0.0f,  //
                                0.0f, 1.0f, 0.0f, 0.0f,  //
                                0.0f, 0.0f, 0.5f, 0.5f,  //
                                0.0f, 0.0f, 0.0f, 1.0f);
  return depthAdjust;
}

std::vector<float> getNormalMatrix(const Mat4& matrix) {
  Mat4 normal = matrix;
  normal.m[12] = normal.m[13] = normal.m[14] = 0.0f;
  normal.inverse();
  normal.transpose();
  return {normal.m[0], normal.m[1], normal.m[2], normal.m[4], normal.m[5],
          normal.m[6], normal.m[8], normal.m[9], normal.m[10]};
}

}  // namespace engine::utils
