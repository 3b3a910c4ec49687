// Compressed texture containers and TGA for Image.
//
// Their readers (PVR, ETC1 files, DDS, KTX, TGA) are built separately; until
// they are linked in, such files are recognised but not decoded.
#include "engine/renderer/Image.h"

namespace engine {

bool Image::isEtc(const unsigned char* /*data*/, int64_t /*dataLen*/) { return false; }

bool Image::initWithPVRData(const unsigned char* /*data*/, int64_t /*dataLen*/) { return false; }

bool Image::initWithETCData(const unsigned char* /*data*/, int64_t /*dataLen*/) { return false; }

bool Image::initWithS3TCData(const unsigned char* /*data*/, int64_t /*dataLen*/) { return false; }

bool Image::initWithATITCData(const unsigned char* /*data*/, int64_t /*dataLen*/) { return false; }

bool Image::initWithTGAData(const unsigned char* /*data*/, int64_t /*dataLen*/) { return false; }

}  // namespace engine
